#pragma once

// The goods photo window TF_Spxxgl_Pic ("采集照片"): picture/<goods number>.jpg beside the
// program. The opener puts the goods number into HandoffMode2 before showing it and
// clears it afterwards.

#include "ui/blocks/tfdialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

// picture/<goods number>.jpg in the program folder; '' when the number cannot be a file name.
QString goodsPhotoPath(const QString& goodsSn);

class TF_Spxxgl_Pic : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(QWidget* parent = nullptr);

    // "0" nothing chosen, "2" a file chosen.
    QString state() const { return state_; }
    QImage image() const { return image_; }

    void choosePicture();   // "选择"
    void clearPicture();    // "清除照片"
    void savePicture();     // "保存"

protected:
    void formShow() override;

private:
    void showImage();

    QLabel* imagePic_;
    QCheckBox* stretch_;
    QString goodsSn_;
    QString state_ = QStringLiteral("0");
    QString sourceFile_;
    QString extension_;
    QImage image_;
};
