#pragma once
// The incidence terminal: an employee leaving the premises during the day registers the start
// of an incidence, and registers its end on coming back. Each reading opens or closes a record
// of [REGISTRO INCIDENCIAS] and moves the hour permit of the day row; both in one transaction.
#include <QDateTime>
#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QTimer;
class tCacheIncidencias;

namespace kv::devices {

class PRO_LECINC : public QDialog {
    Q_OBJECT
public:
    explicit PRO_LECINC(QWidget* parent = nullptr);
    ~PRO_LECINC() override;
    void resize(int, int) {}

    void tmrSec_Timer();
    void tmr3sec_Timer();

    QLineEdit* stxtEmpleado;
    QLabel *lblNumTar, *slblEmpleado, *lblObs, *slblEntrada, *slblSalida, *slblMensaje, *sFoto;
    QLabel *slblHora, *slblHora2, *lblFecha, *lblFechaS;
    QTimer *tmrSec, *tmr3sec;
    int m_iConcIncidencia = 0;
    QString m_concepto;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pasada();
    void ReiniciaControles();
    void MsgError(const QString& text);
    void ImprimeMensje(bool inicio);
    void presentaFoto(long empleado);
    void RegresaFoco();

    int m_ultimaTecla = 0, m_perdioFoco = 0;
    bool m_mostrado = false;
    QDate m_fechaActual;
    QString m_fotos;
    std::unique_ptr<tCacheIncidencias> m_incidencias;
};

} // namespace kv::devices
