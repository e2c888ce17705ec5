#pragma once
// Hands out and takes back every material of the scene, from two pools: racer materials and
// common materials. Nothing is handed out until the race allows it.
#include <memory>
#include <string>

#include "framework/SingletonComponent.h"
#include "motion/SceneObjectPool.h"

class StageMaterial;
class StageCommonMaterial;

class StageMaterialManager : public SingletonComponent<StageMaterialManager> {
 public:
  // Authored.
  std::string m_StageMaterialTemplate;
  std::string m_StageCommonMaterial;

  // Hand-outs are refused while false; the game flow allows them when a run starts.
  bool UsagePermission = false;

  bool TryGetMaterial(StageMaterial*& material);
  bool TryGetCommonMaterial(StageCommonMaterial*& material);
  void Release(StageMaterial& material);
  void CommonRelease(StageCommonMaterial& material);
  // Makes free, put-away instances until the pools hold `materialNum` racer and
  // `commonMaterialNum` common materials (each at most kMaxPrepared), so that a race's hand-outs
  // reuse them instead of building objects mid-frame. Never shrinks a pool.
  void Prepare(int materialNum, int commonMaterialNum);
  static constexpr int kMaxPrepared = 2048;

  SceneObjectPool<StageMaterial>* MaterialPool() const { return m_StageMaterialPool.get(); }
  SceneObjectPool<StageCommonMaterial>* CommonMaterialPool() const {
    return m_StageCommonMaterialPool.get();
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<SceneObjectPool<StageMaterial>> m_StageMaterialPool;
  std::unique_ptr<SceneObjectPool<StageCommonMaterial>> m_StageCommonMaterialPool;
};
