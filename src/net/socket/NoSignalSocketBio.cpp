/*
 * Gives OpenSSL its own send and receive calls over a socket. create builds a BIO from one method
 * table shared by the process and stores the descriptor in the BIO's data pointer, from which
 * bioWrite and bioRead take it back. No destroy callback is set, so freeing the BIO leaves the
 * descriptor open.
 */
#include "net/socket/NoSignalSocketBio.h"

#include <openssl/bio.h>
#include <sys/socket.h>

#include <cerrno>
#include <mutex>

namespace velmar {

namespace {

int descriptor(BIO* bio) { return static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio))); }

bool isRetryable(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

int bioWrite(BIO* bio, const char* data, int length) {
  // A retry flag left from an earlier call would make a real failure look like a wait.
  BIO_clear_retry_flags(bio);
  ssize_t n = ::send(descriptor(bio), data, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (n < 0 && isRetryable(errno)) BIO_set_retry_write(bio);
  return static_cast<int>(n);
}

int bioRead(BIO* bio, char* data, int length) {
  BIO_clear_retry_flags(bio);
  ssize_t n = ::recv(descriptor(bio), data, static_cast<size_t>(length), 0);
  if (n < 0 && isRetryable(errno)) BIO_set_retry_read(bio);
  return static_cast<int>(n);
}

long bioControl(BIO*, int command, long, void*) {
  switch (command) {
    // OpenSSL flushes during the handshake and takes 0 as failure; nothing is buffered here, so 1
    // is the true answer.
    case BIO_CTRL_FLUSH:
    case BIO_CTRL_PUSH:
    case BIO_CTRL_POP:
      return 1;
    default:
      return 0;
  }
}

int bioCreate(BIO* bio) {
  // OpenSSL refuses to read or write through a BIO not marked as initialised.
  BIO_set_init(bio, 1);
  return 1;
}

BIO_METHOD* method() {
  static std::once_flag once;
  static BIO_METHOD* m = nullptr;
  std::call_once(once, [] {
    m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "velmar socket");
    BIO_meth_set_write(m, &bioWrite);
    BIO_meth_set_read(m, &bioRead);
    BIO_meth_set_ctrl(m, &bioControl);
    BIO_meth_set_create(m, &bioCreate);
  });
  return m;
}

}  // namespace

BIO* NoSignalSocketBio::create(int fd) {
  BIO* bio = BIO_new(method());
  if (bio != nullptr) BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
  return bio;
}

}  // namespace velmar
