#pragma once
// The incidence terminal: an employee leaving the premises during the day registers the start
// of an incidence, and registers its end on coming back. Each reading opens or closes a record
// of [REGISTRO INCIDENCIAS] and moves the hour permit of the day row; both in one transaction.
#include <QDateTime>
#include "devices/terminales/PantallaTerminal.h"
#include <memory>

class QLabel;
class QLineEdit;
class QTimer;
class tCacheIncidencias;

namespace kv::devices {

class PRO_LECINC : public PantallaTerminal {
    Q_OBJECT
public:
    explicit PRO_LECINC(QWidget* parent = nullptr);
    ~PRO_LECINC() override;

    QLabel *lblNumTar, *slblEmpleado, *lblObs, *slblEntrada, *slblSalida, *slblMensaje, *sFoto;
    QLabel* lblAviso; // a setting the screen misses, written on it
    int m_iConcIncidencia = 0;
    QString m_concepto;

private:
    void pasada() override;
    void ReiniciaControles() override;
    void MsgError(const QString& text);
    void ImprimeMensje(bool inicio);
    void presentaFoto(long empleado);

    std::unique_ptr<tCacheIncidencias> m_incidencias;
};

} // namespace kv::devices
