#pragma once

#include <QByteArray>
#include <QString>

// Pinyin short codes: the first letter of each Chinese character by the GB2312
// level-1 ranges, digits kept, Latin letters upper-cased.

// The text is converted to its GBK bytes (a character GBK lacks becomes "?",
// as the Windows code page conversion does), then walked byte by byte: a digit is
// copied, an ASCII letter is copied upper-cased, and any other byte starts a pair
// that getPinyinInitial turns into a letter or nothing. So a blank or a sign
// swallows the byte after it: "ab-c" gives "AB".
QString getPinyinInitials(const QString& text);

// The walk above over bytes already in the GB2312/GBK encoding.
QString getPinyinInitialsOfBytes(const QByteArray& gbkBytes);

// The letter of one GB2312 character given as its two bytes, or '' when the code
// lies outside the level-1 ranges (there are none for I, U and V).
QString getPinyinInitial(unsigned char first, unsigned char second);
