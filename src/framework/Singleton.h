#pragma once
// A class-wide instance of a plain object, made on first use and kept until the program ends.
namespace Common::Singleton {

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T* instance = new T();  // never released: other statics may still use it at exit
    return *instance;
  }

 protected:
  Singleton() = default;
};

}  // namespace Common::Singleton
