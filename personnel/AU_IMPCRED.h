#pragma once
// "Auditoría de impresión de credenciales": the range, filters and order of the card-print log
// listing (ListadoCredenciales does the work).
#include "personnel/ListadoCredenciales.h"

#include <QWidget>

class QRadioButton;
class nNavigation;
class nText;

namespace kv::personnel {

class AU_IMPCRED : public QWidget {
    Q_OBJECT
public:
    explicit AU_IMPCRED(QWidget* parent = nullptr);

    // Applies the range list's entry to the dates; hoy is today unless a test gives it.
    void Rango(const QDate& hoy = QDate::currentDate());
    void Orden_Click(int index);
    void nNavigation1_Click(int button);
    ListadoCredenciales::Opciones opciones() const;

    nText* nText3; // "Rango:"
    nText* nText1; // "Del:"
    nText* nText2; // "Al:"
    nText* RtxtBox1_3;
    nText* stxt[7] = {};
    QRadioButton* Orden[2];
    nNavigation* nNavigation1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_caption;
    bool m_rangoCambiando = false;
};

} // namespace kv::personnel
