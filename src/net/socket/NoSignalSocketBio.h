#pragma once

typedef struct bio_st BIO;

namespace velmar {

// An OpenSSL BIO over a socket descriptor that sends with MSG_NOSIGNAL, so
// writing to a connection the peer has closed fails with an error instead
// of raising SIGPIPE in the whole process. The descriptor is not owned.
class NoSignalSocketBio {
 public:
  static BIO* create(int fd);
};

}  // namespace velmar
