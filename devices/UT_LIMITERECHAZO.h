#pragma once
// Sets the rejection threshold of one user on one HandPunch reader.
#include <QDialog>

class QFrame;
class nButton;
class nLabel;
class nText;

namespace kv::devices {

class UT_LIMITERECHAZO : public QDialog {
    Q_OBJECT
public:
    explicit UT_LIMITERECHAZO(QWidget* parent = nullptr);
    static void Doit(QWidget* parent = nullptr);

    // "Aplicar": true when the reader took the threshold.
    bool Aplicar();
    QString estado() const;
    bool indicadorExito() const;
    bool indicadorFalla() const;

    nText* txtEmpleado;
    nText* txtLimite;
    nText* txtReloj;
    nButton* btnAplicar;
    nButton* btnCerrar;

private:
    nLabel* m_caption;
    nLabel* m_estado;
    QFrame* m_ok;
    QFrame* m_falla;
};

} // namespace kv::devices
