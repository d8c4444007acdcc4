#pragma once

// Customers: the list TF_Khgl (with its advanced search TF_Khgl_Search), the add dialog
// TF_Khgl_Add, the modify dialog TF_Khgl_Modi and the copy dialog TF_Khgl_Copy, all
// configurations of the partner windows of partner.h.

#include "ui/masterdata/partner.h"

class TF_Khgl : public TF_PartnerList {
    Q_OBJECT
public:
    explicit TF_Khgl(QWidget* parent = nullptr) : TF_PartnerList(PartnerKind::Customer, parent) {}
};

class TF_Khgl_Add : public TF_PartnerEdit {
    Q_OBJECT
public:
    explicit TF_Khgl_Add(QWidget* parent = nullptr) : TF_PartnerEdit(PartnerKind::Customer, Mode::Add, parent) {}
};

class TF_Khgl_Modi : public TF_PartnerEdit {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(QWidget* parent = nullptr) : TF_PartnerEdit(PartnerKind::Customer, Mode::Modify, parent) {}
};

class TF_Khgl_Copy : public TF_PartnerCopy {
    Q_OBJECT
public:
    explicit TF_Khgl_Copy(QWidget* parent = nullptr) : TF_PartnerCopy(PartnerKind::Customer, parent) {}
};

// Registers the four windows under their class names.
void registerKhglWindows();
