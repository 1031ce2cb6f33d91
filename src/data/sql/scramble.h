#pragma once
// The reversible scrambling of the secrets kept in cfg.ini (passwords, the database file, the
// stored connection string). It only keeps them from being read at a glance; it is not
// encryption. Scrambling twice gives the input back, and the length never changes.
#include <QByteArray>
#include <QString>

// Each byte is XOR-ed with (key letter at position (p + 1) mod 10) mod 10, so only the low four
// bits change. Changing the key makes existing configuration files unreadable.
QByteArray Scramble(const QByteArray& bytes);
// The text's GBK bytes, scrambled (the form stored in cfg.ini).
QByteArray Scramble(const QString& text);
// The stored form back to text: unscramble, then decode GBK.
QString Unscramble(const QByteArray& stored);
