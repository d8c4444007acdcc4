#pragma once

// Units of measure: the list TF_Dwgl (also the unit picker of the goods editors) and its
// add dialog TF_Dwgl_Add.
//
// An opener registers once how its unit combo takes a choice and sets HandoffCaller:
//     handback::setTarget(UnitChannel, "spxxgl_add", this,
//                         {{}, [this](const QString& name) { refillUnitCombo(ComDw, name); }});

#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"

class QComboBox;
class QLineEdit;

inline const QString UnitChannel = QStringLiteral("unit");
// The first item of the goods editors' unit combo.
inline const QString AddUnitItem = QStringLiteral("增加新单位...");

// Refills a unit combo ("增加新单位..." first, then every unit's name, newest first) and
// selects the item equal to `select` (none when absent).
void refillUnitCombo(QComboBox* combo, const QString& select);

class TF_Dwgl : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Dwgl(QWidget* parent = nullptr);
    void setComValue();
    // "确定": refills the caller's combo and closes.
    void btnOKClick();

protected:
    void addRow() override;
    void afterDelete() override;
};

class TF_Dwgl_Add : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Dwgl_Add(QWidget* parent = nullptr);
    void saveValue();

protected:
    void formShow() override;

private:
    QLineEdit* tname_;
};
