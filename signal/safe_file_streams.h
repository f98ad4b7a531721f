// Streams over a CTovSafeFile: a std::streambuf for the signal writers and
// a wxOutputStream for the image handlers. Either passes every byte on to
// the safe file, whose Failed() and Error() then tell whether the file can
// be committed, whatever the writing code believed.
#pragma once

#include <wx/stream.h>

#include <array>
#include <streambuf>

#include "numlib/safe_file.h"

class CTovSafeFileBuf : public std::streambuf {
 public:
  explicit CTovSafeFileBuf(CTovSafeFile& file) : file_(file) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  ~CTovSafeFileBuf() override { sync(); }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  bool Drain();

  CTovSafeFile& file_;
  std::array<char, 1 << 16> buffer_{};
};

class CTovSafeFileOutputStream : public wxOutputStream {
 public:
  explicit CTovSafeFileOutputStream(CTovSafeFile& file) : file_(file) {}

 protected:
  size_t OnSysWrite(const void* buffer, size_t size) override;

 private:
  CTovSafeFile& file_;
};
