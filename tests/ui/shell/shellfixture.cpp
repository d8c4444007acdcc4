/*
 * Prepares the shell tests' program folder and database rows. copyProgramFiles copies the source
 * tree's skin style sheets and help page into the test's program folder. addOperator and addRole
 * insert rows into jxc_admin and jxc_role.
 */
#include "testpaths.h"
#include "shellfixture.h"

#include "logic/core/passwords.h"

#include <QDir>
#include <QFile>

void ShellTest::copyProgramFiles()
{
    const QDir source(QStringLiteral(TF_SOURCE_DIR "/resources/program"));
    QDir target(program().dir());
    target.mkpath(QStringLiteral("skinfiles"));
    // Only files matching "*.qss" in the source skinfiles folder are copied; anything else there
    // is left behind.
    const QStringList skins = QDir(source.filePath(QStringLiteral("skinfiles"))).entryList({QStringLiteral("*.qss")});
    for (const QString& f : skins)
        QFile::copy(source.filePath(QStringLiteral("skinfiles/") + f), target.filePath(QStringLiteral("skinfiles/") + f));
    QFile::copy(source.filePath(QStringLiteral("readme.htm")), target.filePath(QStringLiteral("readme.htm")));
}

void ShellTest::addOperator(const QString& name, const QString& roleSn, const QString& password)
{
    // The serial comes from the current row count, so with one existing operator the new a_sn is
    // "100002".
    const int id = count(QStringLiteral("jxc_admin")) + 1;
    // The row is inserted with an empty a_pwd; setOperatorPassword then sets the password for this
    // name.
    db().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values (?,?,?,0,'')"),
                 {QString::number(100000 + id), name, roleSn});
    setOperatorPassword(db(), name, password);
}

void ShellTest::addRole(const QString& roleSn, const QString& cggl, const QString& others)
{
    // Only cggl takes its own text; the five other rights columns all get the same others text,
    // which by default is 32 '1' characters.
    db().execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,tjgl,rcgl,qtcz) "
                                "values (?,?,?,?,?,?,?,?)"),
                 {roleSn, QStringLiteral("收银员"), cggl, others, others, others, others, others});
}
