#pragma once
// Builds versions of a product for the store's tests: a folder source with the
// content-addressed files and a package (a ZIP with "manifest.json", made with libzip),
// and the order that names it. The package check of these tests is a fake; the real
// signature check is tested with the packages.

#include <cstdio>
#include <string>
#include <vector>

#include <zip.h>

#include "tests/update/test_hilfen.h"
#include "update/auftrag.h"
#include "base/dateien.h"
#include "base/sha256.h"

namespace ostrel::update::test {

struct TestDatei {
  std::string pfad;
  std::string inhalt;
};

struct TestFassung {
  FassungsAuftrag auftrag;
  std::string paket;
};

inline std::string ManifestJson(const std::string& fassung, const std::vector<TestDatei>& dateien,
                                const std::string& rid = "osx-arm64") {
  std::string s = R"({"produkt": "studio", "fassung": ")" + fassung + R"(", "rids": {")" + rid + R"(": {"dateien": [)";
  for (std::size_t i = 0; i < dateien.size(); ++i) {
    if (i) s += ",";
    s += R"({"pfad": ")" + dateien[i].pfad + R"(", "sha256": ")" + Sha256Text(dateien[i].inhalt) +
         R"(", "groesse": )" + std::to_string(dateien[i].inhalt.size()) + "}";
  }
  return s + "]}}}";
}

inline void SchreibeZip(const std::string& pfad, const std::vector<std::pair<std::string, std::string>>& eintraege) {
  int code = 0;
  zip_t* z = zip_open(pfad.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, inhalt] : eintraege) {
    zip_source_t* q = zip_source_buffer(z, inhalt.data(), inhalt.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), q, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

// Writes the files into "<quelle>/dateien/<sha>" and the package into
// "<quelle>/fassungen/<V>/paket.zip"; `manifest` replaces the generated one when given.
inline TestFassung BaueFassung(const std::string& quelle, const std::string& fassung,
                               const std::vector<TestDatei>& dateien, std::string manifest = {}) {
  for (const auto& d : dateien) Schreibe(quelle + "/dateien/" + Sha256Text(d.inhalt), d.inhalt);
  if (manifest.empty()) manifest = ManifestJson(fassung, dateien);
  TestFassung f;
  f.paket = quelle + "/fassungen/" + fassung + "/paket.zip";
  std::filesystem::create_directories(quelle + "/fassungen/" + fassung);
  SchreibeZip(f.paket, {{"manifest.json", manifest}});
  f.auftrag.Fassung = fassung;
  f.auftrag.Sha256 = Sha256Text(Lies(f.paket));
  f.auftrag.Url = "fassungen/" + fassung + "/paket.zip";
  f.auftrag.Einzeldateien = true;
  return f;
}

// `n` files in a few folders, with the product's two required programs first.
inline std::vector<TestDatei> Dateien(int n, const std::string& saat, std::size_t groesse = 64) {
  std::vector<TestDatei> d;
  d.push_back({"Ostrel.Studio.App", "#!/bin/sh\n" + saat});
  d.push_back({"host/Ostrel.Studio.Host", "host " + saat});
  for (int i = 2; i < n; ++i) {
    std::string inhalt = saat + "/" + std::to_string(i) + "/";
    while (inhalt.size() < groesse) inhalt += static_cast<char>('a' + (inhalt.size() * 7 + i) % 26);
    d.push_back({"lib/" + std::to_string(i % 10) + "/datei" + std::to_string(i) + ".dat", inhalt});
  }
  return d;
}

}  // namespace ostrel::update::test
