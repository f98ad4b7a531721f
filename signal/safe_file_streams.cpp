/*
 * Collects stream output in a buffer and hands it to a CTovSafeFile, turning failed writes into
 * stream errors.
 */
#include "signal/safe_file_streams.h"

bool CTovSafeFileBuf::Drain() {
  const size_t n = static_cast<size_t>(pptr() - pbase());
  const bool ok = n == 0 || file_.Write(pbase(), n);
  // The buffer is emptied after a failed write too, so those bytes are not tried again.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return ok;
}

CTovSafeFileBuf::int_type CTovSafeFileBuf::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int CTovSafeFileBuf::sync() { return Drain() ? 0 : -1; }

std::streamsize CTovSafeFileBuf::xsputn(const char* s, std::streamsize n) {
  // Blocks of 65536 bytes or more bypass the buffer, which is drained first to keep the bytes in
  // order.
  if (n >= static_cast<std::streamsize>(buffer_.size())) {
    if (!Drain() || !file_.Write(s, static_cast<size_t>(n))) return 0;
    return n;
  }
  return std::streambuf::xsputn(s, n);
}

size_t CTovSafeFileOutputStream::OnSysWrite(const void* buffer, size_t size) {
  if (file_.Write(buffer, size)) return size;
  m_lasterror = wxSTREAM_WRITE_ERROR;
  return 0;
}
