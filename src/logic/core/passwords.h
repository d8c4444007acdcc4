#pragma once

#include <QString>

class Database;

// Operator passwords. A password is kept in jxc_admin.a_pwd as a libsodium
// crypto_pwhash_str hash (Argon2id, interactive costs) of the typed text trimmed
// and normalised by sanitizeTextKeepOperators. Every check (log-in, screen lock,
// password change, operators window, the till's lock and supervisor check) goes
// through verifyOperatorPassword, so every check normalises the same way.
// A stored empty value (the seeded "admin") is the empty password.

// The form a typed password is hashed in: trimmed, then sanitizeTextKeepOperators.
QString normalisePassword(const QString& typed);

// The stored form of a typed password (a new salt each call).
QString hashPassword(const QString& typed);
// True when the typed password matches the stored form.
bool passwordMatches(const QString& stored, const QString& typed);

// Sets the password of the operator with that log-in name. Returns false when no
// operator has the name.
bool setOperatorPassword(Database& db, const QString& operatorName, const QString& typed);
// Writes an already hashed password (an operators window that hashed it before its
// transaction, or tests sharing one hash).
bool setOperatorPasswordHash(Database& db, const QString& operatorName, const QString& hash);

// True when an operator of that name exists and the typed password is theirs.
bool verifyOperatorPassword(Database& db, const QString& operatorName, const QString& typed);
