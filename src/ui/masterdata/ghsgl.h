#pragma once

// Suppliers: the list TF_Ghsgl (with its advanced search TF_Ghsgl_Search), the add dialog
// TF_Ghsgl_Add, the modify dialog TF_Ghsgl_Modi and the copy dialog TF_Ghsgl_Copy, all
// configurations of the partner windows of partner.h.

#include "ui/masterdata/partner.h"

class TF_Ghsgl : public TF_PartnerList {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget* parent = nullptr) : TF_PartnerList(PartnerKind::Supplier, parent) {}
};

class TF_Ghsgl_Add : public TF_PartnerEdit {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Add(QWidget* parent = nullptr) : TF_PartnerEdit(PartnerKind::Supplier, Mode::Add, parent) {}
};

class TF_Ghsgl_Modi : public TF_PartnerEdit {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(QWidget* parent = nullptr) : TF_PartnerEdit(PartnerKind::Supplier, Mode::Modify, parent) {}
};

class TF_Ghsgl_Copy : public TF_PartnerCopy {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Copy(QWidget* parent = nullptr) : TF_PartnerCopy(PartnerKind::Supplier, parent) {}
};

// Registers the four windows under their class names.
void registerGhsglWindows();
