#include "logic/core/datamodule.h"

#include "logic/core/schema.h"

#include "logic/base/workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>

TF_DataModule* F_DataModule = nullptr;

namespace {

// The shared queries and the statements they hold until a window replaces them.
const QHash<QString, QString>& designStatements()
{
    static const QHash<QString, QString> s = {
        {"Q_Ghsxx", "select * from jxc_ghsxx where ghs_forbid=0  order by id"},
        {"Q_Khxx", "select * from jxc_khxx where kh_forbid=0 order by id"},
        {"Q_User", "select * from jxc_user where u_name<>'' order by id"},
        {"ADOQueryGoodsClass2", "select * from jxc_goodsclass where gc_pid<>0 order by id"},
        {"Q_GoodsClass", "select * from jxc_goodsclass order by id"},
        {"Q_GClass5", "select * from jxc_goodsclass order by id"},
        {"QueryGoodsFilter", "select g_name from jxc_goods"},
        {"Q_Goods", "select a.*,b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 "
                    "order by a.id"},
        {"Q_Goods2", "select a.*,b.kc_sl from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn order by a.id"},
        {"Q_GoodsTh", "select distinct a.*,c.kc_sl from jxc_goods a,jxc_jhsp b,jxc_kcsp c "
                      "where a.g_sn=c.g_sn and a.g_sn=b.g_sn order by a.id"},
        {"Q_Tempspxf", "select b.g_name,b.dw_name,a.*,a.ts_dj*a.ts_dzl as g_sj from jxc_tempspxf a,jxc_goods b "
                       "where a.g_sn=b.g_sn order by a.id desc"},
        {"Q_JhImport", "select a.*,b.g_name,dw_name,gg_name,color_name from jxc_tempspxf a "
                       "left outer join jxc_goods b on a.g_sn=b.g_sn order by a.id"},
        {"Q_Jhd", "select a.*,a.j_yfje-a.j_sfje as wfje,b.ghs_name,b.ghs_jm,c.ck_name,d.u_name,'采购进货' as gtype "
                  "from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d where a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn "
                  "and a.u_sn=d.u_sn order by a.id desc"},
        {"Q_Shdj", "select a.*,a.sh_yfje-a.sh_sfje as wfje,iif(a.sh_djzt=0,'未审核','已审核') as status,b.kh_name,"
                   "c.ck_name,d.u_name from jxc_shdj a,jxc_khxx b,jxc_ckxx c,jxc_user d where a.ghs_sn=b.kh_sn "
                   "and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.sh_flag='cj' and a.sh_djzt=0 order by a.id desc"},
        {"Q_Shsp", "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_shsp a,jxc_goods b "
                   "where a.g_sn=b.g_sn order by a.id "},
        {"Q_GoodsList", "select a.*,b.j_note from (select c.*,d.g_kc from jxc_goodslist c,jxc_goods d "
                        "where c.g_sn=d.g_sn) a left join jxc_jhd b on a.gl_djh=b.j_sn order by a.id"},
        {"Q_GList8", "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl "
                     "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn order by a.g_sn"},
        {"Q_GList9", "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl "
                     "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn order by a.g_sn"},
        {"Q_Khbj2", "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_jj,b.g_sj,c.kh_name,d.u_name "
                    "from jxc_khbj a,jxc_goods b,jxc_khxx c,jxc_user d where a.g_sn=b.g_sn and a.kh_sn=c.kh_sn "
                    "and a.u_sn=d.u_sn order by a.id"},
        {"Q_Ghsbj2", "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_jj,b.g_sj,c.ghs_name,d.u_name "
                     "from jxc_ghsbj a,jxc_goods b,jxc_ghsxx c,jxc_user d where a.g_sn=b.g_sn "
                     "and a.ghs_sn=c.ghs_sn and a.u_sn=d.u_sn order by a.id"},
        {"Q_Posxs", "select a.*,b.g_name,b.gg_name,b.dw_name,b.g_jj,b.g_sj from jxc_lsxssp a,jxc_goods b "
                    "where a.g_sn=b.g_sn order by a.id"},
        {"Q_PosGoods", "select g_sn,g_name,dw_name,gg_name,color_name,g_tjsp from jxc_goods order by g_sn"},
        {"Q_Import", "select * from jxc_import order by id"},
        {"Q_Importchk", "select * from jxc_importchk order by id"},
        {"Q_ImportData", "select * from jxc_importdata order by id"},
        {"Q_GoodsPrin", "select a.*,b.g_name from jxc_dhzp a,jxc_goods b where a.g_sn=b.g_sn"},
        // The master-data lists' own shared queries; each list points it at its statement when shown.
        {"Q_Ckxx", "select * from jxc_ckxx order by id desc"},
        {"Q_Color", "select * from jxc_color order by id desc"},
        {"Q_Dw", "select * from jxc_dw order by id desc"},
        {"Q_GoodsPrice", "select * from jxc_goodsprice order by id"},
        {"Q_Khtype", "select * from jxc_khtype order by id"},
        {"Q_GhsType", "select * from jxc_ghstype order by id"},
        {"Q_Zone", "select * from jxc_zone order by id"},
        {"Q_Djbz", "select * from jxc_djbz order by id"},
        // The first 100 notes of purchase receipts, oldest first.
        {"Q_DjbzLs", "select j_note from jxc_jhd where j_note<>'' order by id limit 100"},
    };
    return s;
}

} // namespace

// ---------------------------------------------------------------------------

SharedQuery::SharedQuery(const QString& name, const QString& designSql, Database& db, QObject* parent)
    : QSqlQueryModel(parent)
    , name_(name)
    , sql_(designSql)
    , db_(db)
{
}

void SharedQuery::setQuerySql(const QString& sql, const SqlParams& params)
{
    close();
    sql_ = sql;
    params_ = params;
}

void SharedQuery::open()
{
    QSqlQuery q = db_.openSelect(sql_, params_, false);
    setQuery(std::move(q));
    if (lastError().isValid())
        throw DbError(QStringLiteral("数据库操作失败：") + lastError().text(), sql_, lastError().text());
    while (canFetchMore())
        fetchMore();
    active_ = true;
    Q_EMIT opened();
}

void SharedQuery::openQuery(const QString& sql, const SqlParams& params)
{
    setQuerySql(sql, params);
    open();
}

void SharedQuery::close()
{
    if (!active_)
        return;
    clear();
    active_ = false;
    Q_EMIT closed();
}

void SharedQuery::reopen()
{
    close();
    open();
}

int SharedQuery::fieldIndex(const QString& field) const
{
    return record().indexOf(field);
}

QVariant SharedQuery::value(int row, const QString& field) const
{
    const int col = fieldIndex(field);
    if (col < 0 || row < 0 || row >= rowCount())
        return {};
    return record(row).value(col);
}

QString SharedQuery::text(int row, const QString& field) const
{
    return value(row, field).toString();
}

int SharedQuery::locate(const QString& field, const QVariant& value) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        return -1;
    const QString wanted = value.toString();
    for (int r = 0; r < rowCount(); ++r) {
        if (record(r).value(col).toString() == wanted)
            return r;
    }
    return -1;
}

// ---------------------------------------------------------------------------

TF_DataModule::TF_DataModule(const QString& programDir)
    : programDir_(QDir(programDir).absolutePath())
    , main_(QStringLiteral("tf_main_%1").arg(quintptr(this)))
    , accountSet_(QStringLiteral("tf_zt_%1").arg(quintptr(this)))
{
}

TF_DataModule::~TF_DataModule()
{
    qDeleteAll(queries_);
    queries_.clear();
    if (F_DataModule == this)
        F_DataModule = nullptr;
}

QString TF_DataModule::path(const QString& relative) const
{
    return QDir(programDir_).filePath(relative);
}

void TF_DataModule::openMainDatabase(const QString& fileName)
{
    closeAllQueries();
    main_.open(path(QStringLiteral("data/") + fileName), Database::OpenMode::ExistingOnly);
    mainFile_ = fileName;
    // Databases made by earlier versions get the indexes this version looks up by.
    schema::ensureIndexes(main_);
}

void TF_DataModule::openAtStart()
{
    const QString file = path(QStringLiteral("data/jxc.db"));
    if (!QFileInfo::exists(file) || isEmptyDatabaseFile(file))
        schema::makeDatabaseFile(file);
    openMainDatabase();
}

SharedQuery& TF_DataModule::query(const QString& name)
{
    auto it = queries_.find(name);
    if (it != queries_.end())
        return **it;
    const auto& design = designStatements();
    Q_ASSERT_X(design.contains(name), "TF_DataModule::query", qPrintable(name));
    return query(name, design.value(name));
}

SharedQuery& TF_DataModule::query(const QString& name, const QString& designSql)
{
    auto it = queries_.find(name);
    if (it == queries_.end())
        it = queries_.insert(name, new SharedQuery(name, designSql, main_));
    return **it;
}

void TF_DataModule::closeAllQueries()
{
    for (SharedQuery* q : std::as_const(queries_))
        q->close();
}

void TF_DataModule::setExcelFile(const QString& fullPath)
{
    closeExcelFile();
    excelFile_ = fullPath;
}

void TF_DataModule::closeExcelFile(const QString&)
{
    excelWorkbook_.reset();
    excelFile_.clear();
}

Workbook& TF_DataModule::excelWorkbook()
{
    if (!excelWorkbook_)
        excelWorkbook_ = Workbook::open(excelFile_);
    return *excelWorkbook_;
}

WorkbookSheet TF_DataModule::readExcelSheet(const QString& sheetName)
{
    return excelWorkbook().sheet(sheetName.isEmpty() ? importSheetName(excelFile_) : sheetName);
}

void TF_DataModule::openAccountSetDatabase()
{
    const QString file = path(QStringLiteral("data/codeinfo.db"));
    const bool existed = QFileInfo(file).isFile();
    accountSet_.open(file, Database::OpenMode::CreateIfMissing);
    if (!existed || !accountSet_.tableExists(QStringLiteral("jxc_xtzt"))) {
        Transaction tx(accountSet_);
        accountSet_.execSql(QStringLiteral(
            "create table jxc_xtzt ([id] integer primary key autoincrement, [zt_sn] varchar(8) collate nocase, "
            "[zt_name] varchar(64) collate nocase, [zt_default] bit not null default 0, "
            "[zt_forbid] bit not null default 0, [zt_note] text collate nocase, "
            "[zt_dbname] varchar(64) collate nocase, [zt_dbpwd] varchar(64) collate nocase)"));
        accountSet_.execSql(QStringLiteral("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,"
                                           "zt_dbpwd) values (?,?,?,?,?,?,?)"),
                            {QStringLiteral("100001"), QStringLiteral("系统默认帐套"), bitValue(true), bitValue(false),
                             QString(), QStringLiteral("jxc.db"), QString()});
        tx.commit();
    }
}

void TF_DataModule::closeAccountSetDatabase()
{
    accountSet_.close();
}

QString TF_DataModule::queryScalarZt(const QString& sql, const SqlParams& params)
{
    return accountSet_.queryScalar(sql, params);
}
