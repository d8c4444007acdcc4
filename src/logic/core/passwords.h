#pragma once

#include <QString>

class Database;

// Passwords: the one place where they are set and checked. A password is kept as a
// libsodium crypto_pwhash_str hash (Argon2id, interactive costs) of the typed text with
// its leading and trailing blanks removed and otherwise exactly as typed: no text
// cleaning, so "*", "^" or "`" are characters of the password like any other, and a
// non-empty password never becomes the empty one. Every caller (log-in, screen lock,
// password change, operators window, the till's lock and supervisor check, members'
// passwords) sets with hashPassword and checks with passwordMatches, so all of them
// agree on the form.
// A stored empty value (the seeded "admin") is the empty password, "no password".

// The form a typed password is hashed in: the typed text trimmed, nothing else.
QString normalisePassword(const QString& typed);

// Set: the stored form of a typed password (a new salt each call). A password that is
// empty once trimmed is hashed too, and still reads as "no password".
QString hashPassword(const QString& typed);
// Verify: true when the typed password matches the stored form ('' or a hash).
bool passwordMatches(const QString& stored, const QString& typed);

// Sets the password of the operator with that log-in name. Returns false when no
// operator has the name.
bool setOperatorPassword(Database& db, const QString& operatorName, const QString& typed);
// Writes an already hashed password (an operators window that hashed it before its
// transaction, or tests sharing one hash).
bool setOperatorPasswordHash(Database& db, const QString& operatorName, const QString& hash);

// True when an operator of that name exists and the typed password is theirs.
bool verifyOperatorPassword(Database& db, const QString& operatorName, const QString& typed);
