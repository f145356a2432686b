/*
 * Keeps an employee's two fingerprint templates between the read and the save of a window. Loading
 * replaces both and drops the capture marks, enrolling replaces one hand's template and marks it,
 * and aEdicion passes both on with their marks. The window calls grabadas after a successful save,
 * or the same capture would be handed over as changed again.
 */
#include "personnel/HuellasEmpleado.h"

#include "core/Globales.h"
#include "core/ILectorHuellas.h"
#include "core/MsgBox.h"
#include "personnel/Empleado.h"

#include <exception>

namespace kv::personnel {

HuellasEmpleado::HuellasEmpleado(const QString& modulo, int dispositivo) : m_modulo(modulo), m_dispositivo(dispositivo) {}

void HuellasEmpleado::cargar(const QString& fird, const QString& firi)
{
    // Index 0 is the left hand and 1 the right, the reverse of the parameter order.
    m_plantilla[0] = firi;
    m_plantilla[1] = fird;
    for (int i = 0; i < 2; ++i) {
        m_capturada[i] = false;
        m_imagen[i] = m_plantilla[i].trimmed().isEmpty() ? Imagen::Vacia : Imagen::Guardada;
    }
}

void HuellasEmpleado::cargar(const EmpleadoLeido& v)
{
    cargar(v.firD, v.firI);
}

void HuellasEmpleado::aEdicion(EmpleadoEdicion& e) const
{
    e.firD = {FIRD(), m_capturada[1]};
    e.firI = {FIRI(), m_capturada[0]};
}

bool HuellasEmpleado::EnrollHuellas(int mano, qint64 empleado)
{
    for (;;) {
        try {
            return enrolar(mano, empleado);
        } catch (const std::exception& e) {
            // a driver that throws is reported like any failing step; 4 tries the capture again
            Globales::raiseErr(Globales::ErrClass::Other, 0, QString::fromLocal8Bit(e.what()), m_modulo);
            if (ManejaError(m_modulo, QStringLiteral("EnrollHuellas")) != 4) return false;
        }
    }
}

bool HuellasEmpleado::enrolar(int mano, qint64 empleado)
{
    std::unique_ptr<ILectorHuellas> lector = LectorHuellas::crear();
    if (!lector) {
        MsgBox(QStringLiteral("Requiere tener conectado un dispositivo especial de lector de huella por USB."), vbExclamation);
        return false;
    }
    // A device left open is closed first, so that abrir starts from a closed reader.
    lector->cerrar(lector->dispositivoAbierto());
    if (lector->abrir(m_dispositivo) != ILectorHuellas::Ok)
        MsgBox(QStringLiteral("No se puede abrir el dispositivo! - %1 [%2].")
                   .arg(lector->descripcionError())
                   .arg(lector->codigoError()),
               vbExclamation);

    ILectorHuellas::Enrolamiento e;
    e.titulo = QStringLiteral("Registro de huella digital");
    e.preguntaCancelar = QStringLiteral("¿Está seguro que desea cancelar?");
    e.dedo = mano == ManoIzquierda ? ILectorHuellas::PulgarIzquierdo : ILectorHuellas::PulgarDerecho;
    lector->enrolar(QString::number(empleado), e);

    const int i = indice(mano);
    // The reader's error code after enrolar decides the result. On a failure or a cancel that sets
    // one, the earlier template and its mark stay untouched.
    const bool hecho = lector->codigoError() == ILectorHuellas::Ok;
    if (hecho) {
        m_plantilla[i] = lector->plantilla();
        m_capturada[i] = true;
    }
    // A hand whose picture was cleared with setImagen while its template remained gets a picture
    // again here, even without a new capture.
    if (hecho || (!m_plantilla[i].trimmed().isEmpty() && m_imagen[i] == Imagen::Vacia)) m_imagen[i] = Imagen::Capturada;
    lector->cerrar(lector->dispositivoAbierto());
    return hecho;
}

void HuellasEmpleado::grabadas()
{
    // Only the marks are reset; the pictures keep their state until the next cargar.
    m_capturada[0] = m_capturada[1] = false;
}

} // namespace kv::personnel
