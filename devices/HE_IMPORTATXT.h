#pragma once
// Punch-file import window: stages and places the punches of a text, merged or comma-separated
// file exported by a clock (optionally replacing those placed from a date on), and merges the
// text files of a folder into one file.
#include "devices/HE_ImportaChecadas.h"

#include <QDialog>

class nButton;
class nCheck;
class nFrame;
class nLabel;
class nTabStrip;
class nText;

namespace kv::devices {

class HE_IMPORTATXT : public QDialog {
    Q_OBJECT
public:
    explicit HE_IMPORTATXT(QWidget* parent = nullptr);
    ~HE_IMPORTATXT() override;
    // Shows the window modally (the clock console's import command).
    static void Doit(QWidget* parent = nullptr);

    // 0 import, 1 close.
    void nButton1_Click(int index);
    // Clicking either box of the pair turns it on and the other off.
    void nCheck1_Click(int index);
    void nUnir_Click();
    void nTabStrip1_Click();

    nTabStrip* nTabStrip1;
    nText* txtArchivo;
    nCheck* nCheck1[2];
    nText* txtFecha;
    nCheck* chkBiostar;
    nCheck* chkExterno;
    nLabel* lblRegistros;
    nLabel* lblEmpleados;
    nText* txtRuta;
    nButton* nUnir;
    nButton* nButton1[2];
    bool importando() const { return m_importando; }
    HE_ImportaChecadas& importador() { return m_importa; }

private:
    void ocupado(bool on);
    HE_ImportaChecadas m_importa;
    QString m_archivo; // FILE_IMPORT as read when the window opened
    bool m_importando = false;
};

} // namespace kv::devices
