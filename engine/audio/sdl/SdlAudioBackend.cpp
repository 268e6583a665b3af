#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl/AlsaMessages.h"
#include "engine/audio/sdl/SdlMixerLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int CHUNK_FRAMES = 1024;
constexpr int INITIAL_MIXER_CHANNELS = 16;
// The channel of a voice that plays on the mixer's music stream instead of a mixer channel.
constexpr int STREAM_CHANNEL = -1;

// SDL2_mixer has one device per process; a second backend would share its channels.
std::atomic<bool> deviceInUse{false};

int ToMixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioBackend::State {
  // A clip converted to the device's format, shared by every voice that plays it.
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    // A mixer channel, or STREAM_CHANNEL.
    int channel;
    std::shared_ptr<const AudioClip> clip;
    LoopMode loop;
    Uint64 startTicks;
  };

  // The mixer's functions, loaded with the first device.
  const SdlMixerLibrary* mix = nullptr;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // Which voice owns each mixer channel (VoiceId::None: free).
  std::vector<VoiceId> channelOwners;
  std::unordered_map<VoiceId, Voice> voices;
  std::unordered_map<const AudioClip*, Chunk> chunks;
  // The streamed clip playing on the mixer's one music stream, and its voice.
  Mix_Music* music = nullptr;
  VoiceId streamOwner = VoiceId::None;
  // A stream stopped this frame: it sounds on until the next stream takes the mixer's music over
  // from it in one step (Mix_PlayMusic replaces what plays under the mixer's lock), or until the
  // frame's Update. A track giving way to the next (the title's music to a level's) thus leaves
  // no moment in which the mixer has no music, however long the frame loop is held between the
  // stop and the start; a stop alone is heard at the end of its frame.
  Mix_Music* outgoing = nullptr;
  std::uint64_t nextId = 1;
  bool paused = false;
  Uint64 pausedAtTicks = 0;

  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  int FreeChannel();
  VoiceId StartChannel(const VoiceRequest& request);
  VoiceId StartStream(const VoiceRequest& request);
  void ReleaseStream();
  void LetStreamGo();
  void EndOutgoing();
};

void SdlAudioBackend::State::ReleaseStream() {
  if (music) {
    mix->Mix_HaltMusic();
    mix->Mix_FreeMusic(music);
  }
  music = nullptr;
  streamOwner = VoiceId::None;
}

void SdlAudioBackend::State::LetStreamGo() {
  EndOutgoing();
  outgoing = music;
  music = nullptr;
  streamOwner = VoiceId::None;
}

void SdlAudioBackend::State::EndOutgoing() {
  if (!outgoing)
    return;
  // Nothing else plays on the stream while a stopped one is outgoing.
  mix->Mix_HaltMusic();
  mix->Mix_FreeMusic(outgoing);
  outgoing = nullptr;
}

Mix_Chunk* SdlAudioBackend::State::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = chunks.find(clip.get());
  if (it != chunks.end()) {
    if (it->second.clip.lock() == clip)
      return it->second.chunk;
    // The address belongs to a new clip now; the old chunk has no voice left.
    mix->Mix_FreeChunk(it->second.chunk);
    chunks.erase(it);
  }
  SDL_AudioCVT cvt;
  if (clip->Channels() > 8 ||
      SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()),
                        clip->SampleRate(), format, static_cast<Uint8>(channels), frequency) < 0) {
    Log::Warning("sound: clip '" + clip->Name() + "' cannot be converted for the device (" +
                 (clip->Channels() > 8 ? std::string("too many channels") : SDL_GetError()) + ")");
    return nullptr;
  }
  const std::span<const std::int16_t> samples = clip->Samples();
  Chunk entry;
  entry.clip = clip;
  cvt.len = static_cast<int>(samples.size_bytes());
  entry.pcm.resize(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(entry.pcm.data(), samples.data(), samples.size_bytes());
  if (cvt.needed) {
    cvt.buf = entry.pcm.data();
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Warning("sound: clip '" + clip->Name() + "' conversion failed (" + SDL_GetError() + ")");
      return nullptr;
    }
    entry.pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
  }
  // The chunk borrows the buffer, which lives in the cache entry until the chunk is freed.
  entry.chunk = mix->Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size()));
  if (!entry.chunk) {
    Log::Warning("sound: clip '" + clip->Name() + "' cannot be handed to the mixer (" +
                 Mix_GetError() + ")");
    return nullptr;
  }
  Mix_Chunk* chunk = entry.chunk;
  chunks.emplace(clip.get(), std::move(entry));
  return chunk;
}

int SdlAudioBackend::State::FreeChannel() {
  auto it = std::find(channelOwners.begin(), channelOwners.end(), VoiceId::None);
  if (it != channelOwners.end())
    return static_cast<int>(it - channelOwners.begin());
  const int first = static_cast<int>(channelOwners.size());
  const int allocated = mix->Mix_AllocateChannels(first * 2);
  channelOwners.resize(static_cast<std::size_t>(std::max(allocated, first)), VoiceId::None);
  return allocated > first ? first : -1;
}

OpenedDevice SdlAudioBackend::Open() {
  // SDL frees what it keeps per thread (the text of SDL_GetError) only for the threads it starts
  // itself. The opener's thread is not one of them, so that is freed as the opening ends, once
  // the texts are copied.
  struct ThreadDataRelease {
    ~ThreadDataRelease() { SDL_TLSCleanup(); }
  } release;
  OpenedDevice opened;
  const SdlMixerLibrary* mix = SdlMixerLibrary::Get(opened.whyNot);
  if (!mix)
    return opened;
  if (deviceInUse.exchange(true)) {
    opened.whyNot = "the sound device is already open in this process";
    return opened;
  }
  AlsaMessages::RouteToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    opened.whyNot = SDL_GetError();
    deviceInUse = false;
    return opened;
  }
  if (mix->Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, CHUNK_FRAMES) != 0) {
    opened.whyNot = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceInUse = false;
    return opened;
  }
  auto state = std::make_unique<State>();
  state->mix = mix;
  mix->Mix_QuerySpec(&state->frequency, &state->format, &state->channels);
  const int allocated = mix->Mix_AllocateChannels(INITIAL_MIXER_CHANNELS);
  state->channelOwners.assign(static_cast<std::size_t>(allocated), VoiceId::None);
  // Read here, on the opener's thread, like the error texts above (SDL keeps those per thread).
  const char* driver = SDL_GetCurrentAudioDriver();
  opened.driver = driver ? driver : "";
  opened.backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(state)));
  return opened;
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlAudioBackend::~SdlAudioBackend() {
  state_->mix->Mix_HaltChannel(-1);
  state_->EndOutgoing();
  state_->ReleaseStream();
  for (auto& [clip, entry] : state_->chunks)
    state_->mix->Mix_FreeChunk(entry.chunk);
  state_->chunks.clear();
  state_->mix->Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceInUse = false;
}

VoiceId SdlAudioBackend::Start(const VoiceRequest& request) {
  if (!request.clip) {
    Log::Warning("sound: a voice was started without a clip");
    return VoiceId::None;
  }
  if (!request.clip->IsStreamed())
    return state_->StartChannel(request);
  if (state_->streamOwner == VoiceId::None)
    return state_->StartStream(request);
  // The mixer has one stream. A second streamed clip heard at the same time (two tracks crossing)
  // is decoded whole for as long as it plays, on a channel like an effect.
  VoiceRequest whole = request;
  whole.clip = AudioClip::Load(request.clip->Name());
  return whole.clip ? state_->StartChannel(whole) : VoiceId::None;
}

VoiceId SdlAudioBackend::State::StartChannel(const VoiceRequest& request) {
  Mix_Chunk* chunk = ChunkFor(request.clip);
  if (!chunk)
    return VoiceId::None;
  const int channel = FreeChannel();
  if (channel < 0) {
    Log::Warning("sound: no free mixer channel for clip '" + request.clip->Name() + "'");
    return VoiceId::None;
  }
  // The volume goes on before the sound starts so the first samples already have it. The mixer
  // pauses only a playing channel, so a voice started while paused starts at volume 0 and gets
  // its own once it is held: the mixer's thread may mix a chunk between the two calls.
  mix->Mix_Volume(channel, paused ? 0 : ToMixVolume(request.gain));
  if (mix->Mix_PlayChannelTimed(channel, chunk, request.loop == LoopMode::Loop ? -1 : 0, -1) < 0) {
    Log::Warning("sound: clip '" + request.clip->Name() + "' does not play (" + Mix_GetError() +
                 ")");
    return VoiceId::None;
  }
  if (paused) {
    mix->Mix_Pause(channel);
    mix->Mix_Volume(channel, ToMixVolume(request.gain));
  }
  const VoiceId id{nextId++};
  channelOwners[static_cast<std::size_t>(channel)] = id;
  voices.emplace(id, Voice{channel, request.clip, request.loop, SDL_GetTicks64()});
  return id;
}

VoiceId SdlAudioBackend::State::StartStream(const VoiceRequest& request) {
  // The mixer reads the file a little at a time as it plays, so nothing of the track is held.
  Mix_Music* opened = mix->Mix_LoadMUS(request.clip->Name().c_str());
  if (!opened) {
    Log::Warning("sound: clip '" + request.clip->Name() + "' cannot be streamed (" +
                 Mix_GetError() + ")");
    EndOutgoing();
    return VoiceId::None;
  }
  // As for a channel: the volume first, and 0 until the stream is held when paused.
  mix->Mix_VolumeMusic(paused ? 0 : ToMixVolume(request.gain));
  if (mix->Mix_PlayMusic(opened, request.loop == LoopMode::Loop ? -1 : 1) < 0) {
    Log::Warning("sound: clip '" + request.clip->Name() + "' does not play (" + Mix_GetError() +
                 ")");
    mix->Mix_FreeMusic(opened);
    EndOutgoing();
    return VoiceId::None;
  }
  // Halted by the start that replaced it.
  if (outgoing) {
    mix->Mix_FreeMusic(outgoing);
    outgoing = nullptr;
  }
  if (paused) {
    mix->Mix_PauseMusic();
    mix->Mix_VolumeMusic(ToMixVolume(request.gain));
  }
  const VoiceId id{nextId++};
  music = opened;
  streamOwner = id;
  voices.emplace(id, Voice{STREAM_CHANNEL, request.clip, request.loop, SDL_GetTicks64()});
  return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  auto it = state_->voices.find(voice);
  if (it == state_->voices.end())
    return;
  if (it->second.channel == STREAM_CHANNEL) {
    state_->LetStreamGo();
  } else {
    state_->mix->Mix_HaltChannel(it->second.channel);
    state_->channelOwners[static_cast<std::size_t>(it->second.channel)] = VoiceId::None;
  }
  state_->voices.erase(it);
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
  auto it = state_->voices.find(voice);
  if (it == state_->voices.end())
    return;
  if (it->second.channel == STREAM_CHANNEL)
    state_->mix->Mix_VolumeMusic(ToMixVolume(gain));
  else
    state_->mix->Mix_Volume(it->second.channel, ToMixVolume(gain));
}

std::optional<float> SdlAudioBackend::AppliedGain(VoiceId voice) const {
  auto it = state_->voices.find(voice);
  if (it == state_->voices.end())
    return std::nullopt;
  const int volume = it->second.channel == STREAM_CHANNEL
                         ? state_->mix->Mix_VolumeMusic(-1)
                         : state_->mix->Mix_Volume(it->second.channel, -1);
  return static_cast<float>(volume) / static_cast<float>(MIX_MAX_VOLUME);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  return state_->voices.contains(voice);
}

void SdlAudioBackend::SetPaused(bool paused) {
  if (paused == state_->paused)
    return;
  state_->paused = paused;
  if (paused) {
    state_->pausedAtTicks = SDL_GetTicks64();
    state_->mix->Mix_Pause(-1);
    state_->mix->Mix_PauseMusic();
    return;
  }
  // The time spent paused is no part of any voice's position.
  const Uint64 held = SDL_GetTicks64() - state_->pausedAtTicks;
  for (auto& [id, voice] : state_->voices)
    voice.startTicks += held;
  state_->mix->Mix_Resume(-1);
  state_->mix->Mix_ResumeMusic();
}

double SdlAudioBackend::Position(VoiceId voice) const {
  auto it = state_->voices.find(voice);
  if (it == state_->voices.end())
    return 0.0;
  const double elapsed = static_cast<double>(SDL_GetTicks64() - it->second.startTicks) / 1000.0;
  const double length = it->second.clip->Length();
  return it->second.loop == LoopMode::Loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

void SdlAudioBackend::Update(const AudioFrame& frame) {
  (void)frame;
  state_->EndOutgoing();
  for (auto it = state_->voices.begin(); it != state_->voices.end();) {
    const int channel = it->second.channel;
    if (channel == STREAM_CHANNEL) {
      if (state_->mix->Mix_PlayingMusic() == 0) {
        state_->ReleaseStream();
        it = state_->voices.erase(it);
      } else {
        ++it;
      }
    } else if (state_->mix->Mix_Playing(channel) == 0) {
      state_->channelOwners[static_cast<std::size_t>(channel)] = VoiceId::None;
      it = state_->voices.erase(it);
    } else {
      ++it;
    }
  }
  // Converted clips that no voice and no source holds any more are released.
  for (auto it = state_->chunks.begin(); it != state_->chunks.end();) {
    if (it->second.clip.expired()) {
      state_->mix->Mix_FreeChunk(it->second.chunk);
      it = state_->chunks.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
