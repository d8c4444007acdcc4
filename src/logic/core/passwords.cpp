/*
 * Hashes typed passwords with libsodium and checks them against a stored form, trimming the typed
 * text first both times, and reads or writes that form in jxc_admin.a_pwd by operator name.
 */
#include "logic/core/passwords.h"

#include "logic/core/database.h"

#include <sodium.h>
#include <stdexcept>

namespace {

void ensureSodium()
{
    // Initialised once on first use; a failed start stays failed, so every later call throws as
    // well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString normalisePassword(const QString& typed)
{
    return typed.trimmed();
}

QString hashPassword(const QString& typed)
{
    ensureSodium();
    const QByteArray plain = normalisePassword(typed).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The hash string is NUL-terminated ASCII, so Latin-1 returns it unchanged.
    return QString::fromLatin1(out);
}

bool passwordMatches(const QString& stored, const QString& typed)
{
    const QString normalised = normalisePassword(typed);
    // An empty stored value needs no library: it matches only typed text that is blank once
    // trimmed.
    if (stored.isEmpty())
        return normalised.isEmpty();
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray plain = normalised.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(), quint64(plain.size())) == 0;
}

bool setOperatorPasswordHash(Database& db, const QString& operatorName, const QString& hash)
{
    // True when at least one row changed; every operator row with that name gets the hash.
    return db.execSqlCount(QStringLiteral("update jxc_admin set a_pwd=? where a_name=?"), {hash, operatorName}) > 0;
}

bool setOperatorPassword(Database& db, const QString& operatorName, const QString& typed)
{
    return setOperatorPasswordHash(db, operatorName, hashPassword(typed));
}

bool verifyOperatorPassword(Database& db, const QString& operatorName, const QString& typed)
{
    const QVariant stored =
        db.queryValue(QStringLiteral("select a_pwd from jxc_admin where a_name=? order by id limit 1"), {operatorName});
    // An invalid value is taken as no such operator; a NULL a_pwd counts as the empty password.
    if (!stored.isValid())
        return false;
    return passwordMatches(stored.isNull() ? QString() : stored.toString(), typed);
}
