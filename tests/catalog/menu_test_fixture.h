// A function store for the menu tests: registers stand-in records for chosen
// IDs (name "F<id>", label "L<id>", one input), and fake macro services.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalog/func_menu.h"

// The 198 catalogue functions the default menus show, as ID ranges.
inline std::vector<int32_t> DefaultMenuFunctionIds() {
  const std::pair<int32_t, int32_t> ranges[] = {
      {1000, 1015}, {1017, 1022}, {1100, 1104}, {1111, 1114}, {1300, 1306}, {1500, 1508}, {1550, 1550},
      {1552, 1571}, {1600, 1609}, {2000, 2007}, {2500, 2517}, {2550, 2550}, {3000, 3005}, {3100, 3106},
      {3200, 3201}, {3203, 3204}, {3301, 3308}, {3401, 3403}, {3501, 3502}, {3504, 3505}, {4000, 4002},
      {4100, 4102}, {4104, 4105}, {4300, 4306}, {4308, 4308}, {4500, 4507}, {5000, 5012}, {5014, 5018},
      {6000, 6018}};
  std::vector<int32_t> ids;
  for (auto [lo, hi] : ranges)
    for (int32_t id = lo; id <= hi; ++id) ids.push_back(id);
  return ids;
}

inline void RegisterStandIn(CTovFuncStore& store, int32_t id) {
  const std::string name = "F" + std::to_string(id);
  const std::string label = "L" + std::to_string(id);
  store.AddFunction(1, 1, id, name.c_str(), label.c_str(), "d");
}

class FakeMenuServices : public CTovMenuServices {
 public:
  std::map<std::string, int32_t> exported;  // name -> ID
  std::map<int32_t, std::string> files;     // ID -> file
  std::vector<std::string> loaded;          // files LoadMacroFile was asked for
  // What loading a file makes available (file -> name, ID).
  std::map<std::string, std::pair<std::string, int32_t>> on_load;
  std::string home;

  int32_t FindExportedMacro(const std::string& name) override {
    auto it = exported.find(name);
    return it == exported.end() ? -1 : it->second;
  }
  int32_t FindMacro(const std::string& name) override { return FindExportedMacro(name); }
  bool MacroName(int32_t id, std::string* name) override {
    for (const auto& [n, i] : exported)
      if (i == id) {
        *name = n;
        return true;
      }
    return false;
  }
  bool UnloadedMacro(int32_t, std::string*, std::string*) override { return false; }
  std::string MacroFile(int32_t id) override { return files.count(id) ? files[id] : std::string(); }
  void LoadMacroFile(const std::string& path) override {
    loaded.push_back(path);
    for (const auto& [file, entry] : on_load)
      if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0) {
        exported[entry.first] = entry.second;
        files[entry.second] = file;
      }
  }
  std::vector<std::pair<int32_t, std::string>> ExportedMacros() override {
    std::vector<std::pair<int32_t, std::string>> list;
    for (const auto& [n, i] : exported) list.emplace_back(i, n);
    return list;
  }
  std::string MacroHomeDir() override { return home; }
  // The listing form, ended by a line feed unless the store says style 2.
  std::string Declaration(int32_t id) override {
    return "\tsignal F" + std::to_string(id) + "(signal)" + (store && store->DeclarationStyle == 2 ? "" : "\n");
  }
  const CTovFuncStore* store = nullptr;
};
