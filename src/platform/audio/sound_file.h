#pragma once
/// Decoding of sound files into clip samples: RIFF WAVE (PCM 8, 16, 24 or 32 bits, or 32-bit
/// float) and Ogg Vorbis; mono or stereo. And the one format written back: 16-bit WAVE, for
/// content generators.

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace sl {

/// The samples of a WAVE file, or none with the reason in `error`.
std::optional<ClipData> DecodeWav(std::string_view bytes, std::string* error);
/// The samples of an Ogg Vorbis file, or none with the reason in `error`.
std::optional<ClipData> DecodeOgg(std::string_view bytes, std::string* error);
/// A 16-bit PCM WAVE file holding the clip; empty for an empty clip.
std::string EncodeWav(const AudioClip& clip);

}  // namespace sl
