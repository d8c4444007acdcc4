/*
 * Lets the operator choose a skin from a fixed list of names. readSkinSheet loads
 * skinfiles/<name>.qss from the program folder and appends the rules every skin shares, and
 * ChangeSkin sets the result as the whole application's style sheet. The dialog applies each
 * selection at once, and btnOKClick stores the chosen name in jxc_skin.
 */
#include "ui/shell/skin.h"

#include "logic/core/datamodule.h"
#include "logic/base/safepath.h"
#include "ui/widgets/uiservices.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

const QStringList& TF_Skin::skinNames()
{
    // formShow finds the stored name by exact, case-sensitive text, so a stored name must match an
    // entry here character for character.
    static const QStringList names = {
        "Black", "Blue", "Caramel", "Coffee", "DarkRoom", "DarkSide", "Foggy", "GlassOceans", "iMaginary", "Lilian",
        "LiquidSky", "LondonLiquidSky", "McSkin", "MoneyTwins", "Office2007Black", "Office2007Blue", "Office2007Green",
        "Office2007Pink", "Office2007Silver", "Office2010Black", "Office2010Blue", "Office2010Silver", "Pumpkin", "Seven",
        "Sharp", "Silver", "SpringTime", "Stardust", "Summer2008",
    };
    return names;
}

SkinSheet readSkinSheet(const QString& programDir, const QString& skinName)
{
    SkinSheet sheet;
    const QString name = skinName.trimmed();
    // Example: " Blue " is trimmed, giving skinfiles/Blue.qss. An empty path from fileInFolder is
    // treated as an invalid name.
    const QString path = fileInFolder(QDir(programDir.trimmed()).filePath(QStringLiteral("skinfiles")),
                                      name + QStringLiteral(".qss"));
    if (name.isEmpty() || path.isEmpty()) {
        // The notice quotes the name as given, before trimming.
        sheet.reason = QStringLiteral("“") + skinName + QStringLiteral("”不是有效的皮肤名称，界面外观保持不变！");
        return sheet;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        sheet.reason = QStringLiteral("找不到皮肤“") + name + QStringLiteral("”的样式文件，界面外观保持不变！");
        return sheet;
    }
    // The file is read as UTF-8. The shared rules come after the skin's own rules, so at equal
    // specificity they take precedence.
    sheet.text = QString::fromUtf8(file.readAll()) + skinCommonRules();
    sheet.ok = true;
    return sheet;
}

QString skinCommonRules()
{
    // The geometry every skin shares, after the skin's colours: a tool button with a menu
    // keeps room for its arrow beside the caption (a skin's padding alone would draw the
    // arrow over the text, or squeeze the split button's arrow part to nothing).
    return QStringLiteral(
        "\n/* Shared by every skin */\n"
        "QToolButton[popupMode=\"1\"] { padding-right: 22px; }\n"
        "QToolButton[popupMode=\"2\"] { padding-right: 18px; }\n"
        "QToolButton::menu-button { subcontrol-origin: border; subcontrol-position: top right; width: 18px; }\n"
        "QToolButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: center right; right: 3px; }\n"
        "QPushButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: center right; right: 4px; }\n");
}

TF_Skin::TF_Skin(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Skin"));
    setWindowTitle(QStringLiteral("更换皮肤"));
    setFixedSize(433, 148);

    comSkin = new QComboBox(this);
    comSkin->setObjectName(QStringLiteral("comSkin"));
    comSkin->addItems(skinNames());
    comSkin->setMaxVisibleItems(15);
    btnOK = new QPushButton(QStringLiteral("确定更换"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &TF_Skin::btnOKClick);
    connect(comSkin, &QComboBox::currentIndexChanged, this, &TF_Skin::comSkinChange);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请选择皮肤："), this));
    row->addWidget(comSkin, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 24, 24, 16);
    root->addLayout(row);
    root->addStretch();
    root->addLayout(buttons);
}

bool TF_Skin::ChangeSkin(const QString& skinName)
{
    const SkinSheet sheet = readSkinSheet(F_DataModule->programDir(), skinName);
    if (!sheet.ok) {
        // The notice gets this dialog as its parent only while the dialog is visible; otherwise it
        // has none.
        showInfo(sheet.reason, this->isVisible() ? this : nullptr);
        return false;
    }
    // This replaces the whole application's style sheet, not just this window's.
    qApp->setStyleSheet(sheet.text);
    // current_ changes only after a sheet has been applied.
    current_ = skinName.trimmed();
    return true;
}

void TF_Skin::formShow()
{
    QString stored;
    // If the query fails, stored stays empty, findText returns -1 and the combo shows no
    // selection.
    runGuarded([&] { stored = F_DataModule->db().queryScalar(QStringLiteral("select skin_name from jxc_skin ")); },
               this);
    // Selecting the stored skin here is no choice of the operator's: nothing is applied.
    const QSignalBlocker block(comSkin);
    comSkin->setCurrentIndex(comSkin->findText(stored));
}

void TF_Skin::comSkinChange(int index)
{
    // Each selection is applied at once. Closing without OK leaves it applied but not stored.
    if (index >= 0)
        ChangeSkin(comSkin->itemText(index));
}

void TF_Skin::btnOKClick()
{
    const QString name = comSkin->currentText();
    // With no selection, the dialog closes without storing anything.
    if (comSkin->currentIndex() < 0 || name.isEmpty()) {
        accept();
        return;
    }
    const bool saved = guarded([&] {
        Database& db = F_DataModule->db();
        Transaction t(db);
        // The update changes every row; only when it changes none is a row inserted, so a table
        // that started empty ends with one row.
        if (db.execSqlCount(QStringLiteral("update jxc_skin set skin_name=?"), {name}) == 0)
            db.execSql(QStringLiteral("insert into jxc_skin (skin_name) values (?)"), {name});
        t.commit();
    });
    // A failed save keeps the dialog open.
    if (saved)
        accept();
}
