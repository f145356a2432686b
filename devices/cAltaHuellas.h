#pragma once
// The work of the fingerprint enrolment window: registers an employee as a user of a ZK clock
// over the network and starts the enrolment of one finger on the clock, which reports its end
// through the driver's EndEnroll.
#include "devices/ZK_WZ.h"

#include <QStringList>

namespace kv::devices {

class cAltaHuellas : public QObject {
    Q_OBJECT
public:
    explicit cAltaHuellas(QObject* parent = nullptr);
    ~cAltaHuellas() override;

    // Prepares the driver (Ethernet, address, clock name, multimedia) and connects; on failure
    // it tells the user and returns false.
    bool Conectar(const QString& direccion, const QString& reloj, bool multimedia);
    // The user types the clock offers, in list order.
    QStringList tiposUsuario() const;
    // Privilege sent for the 1-based position of the chosen user type.
    static int privilegio(int posicion, bool multimedia);
    // The employee's name as the catalogue holds it, "/" shown as blanks; empty when unknown.
    static QString nombreEmpleado(qint64 empleado);

    enum Paso { Iniciada, FaltaEmpleado, FaltaNombre, FaltaHuella, NoRegistrado, Rechazada };
    // Registers the employee on the clock and starts the enrolment of finger 1..10; the
    // refusals show their message (a refused registration ends silently).
    Paso Registrar(qint64 empleado, const QString& nombre, int huella, int posicionTipo);
    // Cancels a running enrolment.
    void Cancelar();
    // The clock back to identification, then disconnected.
    void Cerrar();
    bool enrolando() const { return m_enrolando; }

    ZK_WZ zk;

signals:
    // The clock ended the enrolment (ok = the template was stored).
    void terminado(bool ok);

private:
    void alTerminar(qint32 error, qint32 plantilla);
    qint64 m_empleado = 0;
    bool m_nuevo = false; // the user was not on the clock before this registration
    bool m_enrolando = false;
};

} // namespace kv::devices
