/*
 * Scrambles by XOR-ing each byte with a mask from 0 to 9 taken from the key word, so applying
 * Scramble twice restores the bytes. Text goes through TIniFile's encoding on the way in and out.
 */
#include "data/sql/scramble.h"

#include "data/inifile.h"

namespace {

constexpr char kKey[] = "mochuanink";
constexpr int kKeyLength = sizeof(kKey) - 1;
static_assert(kKeyLength == 10, "the scrambling key is a ten-letter word");

}  // namespace

QByteArray Scramble(const QByteArray& bytes) {
  QByteArray out(bytes);
  for (int p = 0; p < out.size(); ++p) {
    const int mask = static_cast<unsigned char>(kKey[(p + 1) % kKeyLength]) % 10;
    out[p] = static_cast<char>(static_cast<unsigned char>(out[p]) ^ mask);
  }
  return out;
}

QByteArray Scramble(const QString& text) { return Scramble(TIniFile::Encode(text)); }

QString Unscramble(const QByteArray& stored) { return TIniFile::Decode(Scramble(stored)); }
