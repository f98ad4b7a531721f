// Unit texts of derived signals from units with characters above 127, read
// from a signal file in Latin-1 as users' files hold them, and written back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue_run.h"
#include "recording_bridge.h"

namespace {

// The first output of a catalogue function run as the runner runs it, with
// every parameter at its default; null (after a failed expectation) when it
// does not run.
std::unique_ptr<CTovSignal> RunFunction(int32_t id, const std::vector<CTovSignal*>& inputs) {
  module_test::CatalogueRun run = module_test::RunThroughModule(id, inputs, {}, module_test::Unset::Default);
  if (!run.module) return nullptr;
  const std::unique_ptr<CTovCModul>& module = run.module;
  const short result = run.result;
  EXPECT_GE(result, 1) << run.record->Name;
  if (result < 1 || module->ValidateOutput(0) != 1) return nullptr;
  auto out = std::make_unique<CTovSignal>();
  *out = *module->GetOutput(0);
  return out;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of n samples of a noisy sine with x unit "µs" and y unit `unit`
// (Latin-1 bytes on disk).
std::unique_ptr<CTovSignal> ReadLatin1File(const std::string& path, const char* unit, const char* title) {
  {
    std::ofstream out(path, std::ios::binary);
    const int n = 512;
    out << "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle: " << title << "\nxsize: " << n
        << "\nysize: 0\nxscale: 0.001\nyscale: 0\ndim: 1\nxshift: 0\nyshift: 0\nxunit: \xB5s\nyunit: " << unit
        << "\nzunit: \nwavelettype: \nwaveletname: \noctaves: 0\nvoices: 0\nbegin comment\n\nend comment\n";
    unsigned r = 7;
    for (int i = 0; i < n; ++i) {
      r = r * 1103515245u + 12345u;
      out << 2 + std::sin(0.3 * i) + static_cast<double>(r >> 16) / 65536.0 << '\n';
    }
  }
  auto s = std::make_unique<CTovSignal>();
  EXPECT_GE(s->LoadSignal(path), 0) << Bytes(path);
  return s;
}

TEST(UnitTexts, UnitsFromALatin1FileFormDerivedUnits) {
  RecordingBridge bridge;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "halvarind-unit-texts";
  std::filesystem::create_directories(dir);
  auto v = ReadLatin1File((dir / "v.hva").string(), "\xB5V", "v");
  auto a = ReadLatin1File((dir / "a.hva").string(), "mA", "a");
  ASSERT_EQ(v->UnitY, "\xC2\xB5V");
  ASSERT_EQ(v->UnitX, "\xC2\xB5s");

  const std::string micro = "\xC2\xB5", two = "\xC2\xB2";
  const struct {
    int32_t id;
    std::vector<CTovSignal*> inputs;
    std::string unitX, unitY;
  } cases[] = {
      {2500, {v.get()}, micro + "s", micro + "V" + two},          // Square
      {2003, {v.get()}, micro + "s", "1/" + micro + "V"},         // Reciproc
      {2002, {v.get(), a.get()}, micro + "s", micro + "V*mA"},    // Product
      {4000, {v.get()}, "1/" + micro + "s", micro + "V" + micro + "s"},  // AmplSpect: unit Y then unit X
      {4002, {v.get()}, "1/" + micro + "s", "deg"},               // PhaseSpect
      {3502, {v.get()}, micro + "s", micro + "V" + two},          // MomPower
      {3505, {v.get()}, micro + "s", micro + "V" + two},          // MomARMApower
  };
  for (const auto& c : cases) {
    auto out = RunFunction(c.id, c.inputs);
    ASSERT_NE(out, nullptr) << c.id << ": " << bridge.errors();
    EXPECT_EQ(out->UnitX, c.unitX) << c.id;
    EXPECT_EQ(out->UnitY, c.unitY) << c.id;
  }

  // The squared unit goes back to disk as the Latin-1 bytes B5 56 B2.
  auto squared = RunFunction(2500, {v.get()});
  ASSERT_NE(squared, nullptr);
  const std::string path = (dir / "squared.hva").string();
  ASSERT_GE(squared->SaveSignal(path), 0);
  EXPECT_NE(Bytes(path).find("yunit: \xB5V\xB2\n"), std::string::npos) << Bytes(path);
  std::filesystem::remove_all(dir);
}

}  // namespace
