#pragma once
// Asks for an offset in hours before the console sets a clock's time.
#include <QDialog>

class QSpinBox;
class nButton;
class nText;

namespace kv::devices {

class UT_PONERHORA : public QDialog {
    Q_OBJECT
public:
    explicit UT_PONERHORA(QWidget* parent = nullptr);
    // Shows the dialog modally; false when cancelled, else true with the offset in hours.
    static bool Doit(double& p_bHoras, QWidget* parent = nullptr);

    // 0 accept, 1 cancel.
    void nButton1_Click(int index);
    bool cancelado() const { return m_cancelado; }
    double horas() const { return m_horas; }

    nText* nText1; // the time when the dialog opened
    nText* nText2; // offset in hours
    QSpinBox* UpDown1;
    nButton* nButton1[2];

private:
    bool m_cancelado = true;
    double m_horas = 0;
};

} // namespace kv::devices
