#pragma once
// USB punch import window: stages and places the punch file a clock wrote to a USB memory,
// sending every punch to a typed cost centre and department.
#include "devices/HE_ImportaChecadas.h"

#include <QDialog>

class nButton;
class nCheck;
class nLabel;
class nText;

namespace kv::devices {

class HE_IMPORTARUSB : public QDialog {
    Q_OBJECT
public:
    explicit HE_IMPORTARUSB(QWidget* parent = nullptr);
    // Shows the window modally (the clock console's USB import command).
    static void Doit(QWidget* parent = nullptr);

    // 0 import, 1 close.
    void nButton1_Click(int index);

    nText* txtArchivo;
    nText* txtCcto;
    nText* txtDepto;
    nText* txtFecha;
    nCheck* chkComedor;
    nCheck* chkVorda;
    nLabel* lblRegistros;
    nLabel* lblEmpleados;
    nButton* nButton1[2];
    HE_ImportaChecadas& importador() { return m_importa; }

private:
    HE_ImportaChecadas m_importa;
    QString m_archivo; // FILE_IMPUSB as read when the window opened
    bool m_importando = false;
};

} // namespace kv::devices
