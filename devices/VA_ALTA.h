#pragma once
// Fingerprint enrolment window: registers one employee on a ZK clock and starts the enrolment
// of one finger on the clock's sensor.
#include "devices/cAltaHuellas.h"

#include <QDialog>

class nButton;
class nLabel;
class nText;

namespace kv::devices {

class VA_ALTA : public QDialog {
    Q_OBJECT
public:
    explicit VA_ALTA(bool multimedia, QWidget* parent = nullptr);
    ~VA_ALTA() override;
    // Connects to the clock and shows the window modally; false when the clock did not answer.
    static bool Doit(const QString& direccion, const QString& reloj, bool multimedia, QWidget* parent = nullptr);
    // Connects (the window's caption and terminal label follow); false when the clock did not answer.
    bool conectar(const QString& direccion, const QString& reloj);

    // 0 registers and enrols, 1 cancels a running enrolment or closes.
    void Command1_Click(int index);

    nText* nText1; // employee number
    nText* nText2; // name
    nText* nText3; // finger 1..10
    nText* nText4; // user type
    nLabel* Label3;
    nLabel* Label4;
    nButton* Command1[2];
    cAltaHuellas& alta() { return m_alta; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void inactivo();
    cAltaHuellas m_alta;
    nLabel* m_titulo;
};

} // namespace kv::devices
