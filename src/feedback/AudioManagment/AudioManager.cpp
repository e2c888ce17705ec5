#include "feedback/AudioManagment/AudioManager.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Common::AudioManagment {

namespace {
constexpr int kMaxReservedRecords = 256;
}

float AudioManager::Now() const {
  return static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
}

int AudioManager::PlayingCount(SEParam::SEType seType) const {
  // A record past its end counts as free even before this frame's expiry pass has run.
  const float now = Now();
  int count = 0;
  for (const PlayData& d : m_PlayDataList)
    if (d.IsPlaying && d.SEType == seType && now < d.EndTime) ++count;
  return count;
}

void AudioManager::PlaySE(SEParam::SEType seType, std::optional<engine::Vec3> position) {
  if (!m_SEParam) return;
  const SEParam::SEData* data = m_SEParam->GetData(seType);
  if (!data || !data->m_Clip) return;
  if (PlayingCount(seType) >= data->m_MaxPlayingCount) return;

  if (position) {
    engine::AudioSource::PlayClipAtPoint(GetWorld(), data->m_Clip, *position, data->m_Volume);
  } else {
    engine::AudioSource* source = m_AudioSource.Get();
    if (!source) return;
    source->PlayOneShot(data->m_Clip, data->m_Volume);
  }

  const float now = Now();
  PlayData* record = nullptr;
  for (PlayData& d : m_PlayDataList) {
    if (!d.IsPlaying || now >= d.EndTime) {
      record = &d;
      break;
    }
  }
  if (!record) record = &m_PlayDataList.emplace_back();
  record->SEType = seType;
  record->IsPlaying = true;
  record->EndTime = now + data->m_Clip->Length();
}

void AudioManager::Start() {
  // Sounds in play never outnumber the types' overlap limits together, so records for that many
  // are all a race can need. Bounded, so a bad table cannot cost much memory.
  if (!m_SEParam) return;
  size_t limit = 0;
  for (const SEParam::SEData& d : m_SEParam->SoundEffects())
    limit += static_cast<size_t>(std::clamp(d.m_MaxPlayingCount, 0, kMaxReservedRecords));
  m_PlayDataList.reserve(std::min(limit, static_cast<size_t>(kMaxReservedRecords)));
}

void AudioManager::Update() {
  const float now = Now();
  for (auto it = m_PlayDataList.rbegin(); it != m_PlayDataList.rend(); ++it)
    if (it->IsPlaying && now >= it->EndTime) it->IsPlaying = false;
}

}  // namespace Common::AudioManagment
