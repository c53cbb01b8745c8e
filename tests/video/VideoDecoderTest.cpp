// The decoder on real files: what a good video gives, and every way a bad one
// is refused with a reason before any picture is decoded.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoDecoderLoader.h"
#include "video/VideoFixtures.h"

namespace qs::test {
namespace {

int CountPictures(VideoDecoder& d) {
  std::vector<uint8_t> rgba;
  std::string error;
  int n = 0;
  for (;;) {
    const auto r = d.Next(rgba, error);
    if (r != VideoDecoder::Result::Frame) {
      EXPECT_EQ(r, VideoDecoder::Result::End) << error;
      return n;
    }
    ++n;
  }
}

TEST(VideoDecoder, GoodVideoFromFileAndFromMemoryGivesEveryPictureAndRewinds) {
  if (!HaveVideoDecoder()) GTEST_SKIP() << "no decoder in this build";
  QS_REQUIRE_FFMPEG();
  const auto file = MakeVideo("good.mp4");
  auto bytes = std::make_shared<const std::vector<uint8_t>>(ReadBytes(file));
  for (const VideoSourceData& src :
       {VideoSourceData{"file", file.string(), nullptr}, VideoSourceData{"clip", {}, bytes}}) {
    SCOPED_TRACE(src.name);
    auto d = MakeVideoDecoder();
    std::string error;
    ASSERT_TRUE(d->Open(src, error)) << error;
    EXPECT_EQ(d->Info().width, 64);
    EXPECT_EQ(d->Info().height, 48);
    EXPECT_NEAR(d->Info().framesPerSecond, 10.0, 1e-6);
    EXPECT_EQ(d->Info().codec, "h264");
    EXPECT_EQ(CountPictures(*d), 10);
    ASSERT_TRUE(d->Rewind(error)) << error;
    EXPECT_EQ(CountPictures(*d), 10);
  }
}

TEST(VideoDecoder, PictureIsFittedInsideTheOutputWithBlackBorders) {
  if (!HaveVideoDecoder()) GTEST_SKIP() << "no decoder in this build";
  QS_REQUIRE_FFMPEG();
  auto d = MakeVideoDecoder();
  d->SetOutputSize(64, 64);  // a 64x48 picture: 8 black rows above and below
  std::string error;
  ASSERT_TRUE(d->Open({"good", MakeVideo("good.mp4").string(), nullptr}, error)) << error;
  std::vector<uint8_t> rgba;
  ASSERT_EQ(d->Next(rgba, error), VideoDecoder::Result::Frame) << error;
  ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
  auto px = [&](int x, int y) { return &rgba[(size_t(y) * 64 + size_t(x)) * 4]; };
  for (int y : {0, 7, 56, 63}) {
    EXPECT_EQ(px(32, y)[0] + px(32, y)[1] + px(32, y)[2], 0) << "row " << y;
    EXPECT_EQ(px(32, y)[3], 255);
  }
  // The test pattern is bright in the middle of the picture.
  int lit = 0;
  for (int x = 0; x < 64; ++x) lit += px(x, 20)[0] + px(x, 20)[1] + px(x, 20)[2] > 200;
  EXPECT_GT(lit, 16);
}

TEST(VideoDecoder, BadSourcesAreRefusedWithAReason) {
  if (!HaveVideoDecoder()) GTEST_SKIP() << "no decoder in this build";
  QS_REQUIRE_FFMPEG();
  struct Case {
    const char* what;
    std::filesystem::path file;
    const char* reason;  // part of the message
  };
  const Case cases[] = {
      {"missing", VideoFixtureDir() / "nothing-here.mp4", "No such file"},
      {"broken", MakeBrokenVideo(), "Invalid data"},
      {"truncated", MakeTruncatedVideo(), "Invalid data"},
      {"huge frame", MakeHugeVideo(), "65535x65535 is too large"},
      {"unsupported codec", MakeVideo("ffv1.mkv", "64x48", 5, 10, "-c:v ffv1"), "unsupported codec ffv1"},
      {"no video", RunFfmpeg("audio.m4a", "-f lavfi -i sine -t 0.2 -c:a aac"), "no video stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = MakeVideoDecoder();
    std::string error;
    EXPECT_FALSE(d->Open({c.what, c.file.string(), nullptr}, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The same bytes as a packed clip are refused the same way.
    if (std::filesystem::exists(c.file)) {
      auto bytes = std::make_shared<const std::vector<uint8_t>>(ReadBytes(c.file));
      std::string clipError;
      EXPECT_FALSE(MakeVideoDecoder()->Open({c.what, {}, bytes}, clipError));
      EXPECT_FALSE(clipError.empty());
    }
  }
}

TEST(VideoDecoder, AnAddressCannotReachAnythingButAFile) {
  if (!HaveVideoDecoder()) GTEST_SKIP() << "no decoder in this build";
  for (const char* path : {"pipe:0", "http://127.0.0.1:9/x.mp4", "concat:a.mp4|b.mp4"}) {
    std::string error;
    EXPECT_FALSE(MakeVideoDecoder()->Open({path, path, nullptr}, error)) << path;
  }
}

TEST(VideoClip, LoadsFromTheAssetsFolderWithItsSize) {
  if (!HaveVideoDecoder()) GTEST_SKIP() << "no decoder in this build";
  QS_REQUIRE_FFMPEG();
  MakeVideo("clip8.mp4", "8x8", 3, 10);
  const auto clip = LoadVideoClip("clip8", VideoFixtureDir());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->width, 8);
  EXPECT_EQ(clip->height, 8);
  EXPECT_FALSE(LoadVideoClip("no-such-clip", VideoFixtureDir()));
  EXPECT_FALSE(LoadVideoClip("../etc/passwd", VideoFixtureDir()));
  EXPECT_FALSE(LoadVideoClip("", VideoFixtureDir()));
}

TEST(FitInside, KeepsTheAspectRatioCentred) {
  struct Case {
    int w, h, ow, oh;
    FitRect want;
  };
  const Case cases[] = {
      {64, 48, 64, 64, {0, 8, 64, 48}},
      {48, 64, 64, 64, {8, 0, 48, 64}},
      {1920, 1080, 1280, 720, {0, 0, 1280, 720}},
      {10, 1, 100, 100, {0, 45, 100, 10}},
      {0, 10, 16, 16, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const FitRect r = FitInside(c.w, c.h, c.ow, c.oh);
    EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
              std::tie(c.want.x, c.want.y, c.want.width, c.want.height))
        << c.w << "x" << c.h << " in " << c.ow << "x" << c.oh;
  }
}

}  // namespace
// A module that cannot make decoders says why, once, and the game goes on
// without videos.
TEST(VideoDecoderModule, OneThatMakesNoDecodersSaysWhy) {
  if (!SharedLibrary::Supported()) GTEST_SKIP() << "no run-time libraries here";
  struct Case {
    const char* file;
    const char* reason;
  };
  for (const Case& c : {Case{QS_TEST_VIDEO_MODULE_NoFactory, "has no qs_video_module_make_decoder"},
                        Case{QS_TEST_VIDEO_MODULE_NullFactory, "made no decoder"}}) {
    SCOPED_TRACE(c.file);
    LogCapture log;
    const VideoModule module = LoadVideoModule(c.file);
    EXPECT_EQ(MakeDecoderFrom(module), nullptr);
    EXPECT_EQ(MakeDecoderFrom(module), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
  }
}

}  // namespace qs::test
