#pragma once
// Operator passwords are stored as salted PBKDF2-SHA256 hashes, never as typed:
//   pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
// Databases made before hashing hold the password as typed; IsPasswordHash tells the two
// apart so that such a value can be checked as it is and replaced by a hash at the next login.
#include <QString>

// A new hash of `password` with a fresh random salt.
QString HashPassword(const QString& password);

// True when `stored` is a well-formed hash of `password`. A stored value that is not a hash
// (see IsPasswordHash) never verifies here; the comparison of the keys takes constant time.
bool VerifyPassword(const QString& password, const QString& stored);

// True when `stored` has the form HashPassword produces.
bool IsPasswordHash(const QString& stored);
