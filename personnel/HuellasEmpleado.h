#pragma once
// The employee's two fingerprint templates as an employee window holds them: loaded by the read
// step, enrolled one hand at a time with the workstation's reader, written by the save step.
#include <QString>

namespace kv::personnel {

struct EmpleadoEdicion;
struct EmpleadoLeido;

class HuellasEmpleado {
public:
    // Hand codes: 1 left hand (FIRI, left thumb), 2 right hand (FIRD, right thumb).
    static constexpr int ManoIzquierda = 1;
    static constexpr int ManoDerecha = 2;
    // What a hand's picture shows: nothing, a stored template (black), a template captured while
    // the window is open (red).
    enum class Imagen { Vacia, Guardada, Capturada };

    // modulo: the window's name for the error reporter; dispositivo: the reader id opened.
    explicit HuellasEmpleado(const QString& modulo = QStringLiteral("VA_EMPLEADOS"), int dispositivo = 255);
    void setModulo(const QString& modulo) { m_modulo = modulo; }

    // The read step: the row's templates (empty for a new record). Whatever was captured for the
    // employee shown before is dropped, so it can never be saved into this one.
    void cargar(const QString& fird, const QString& firi);
    void cargar(const EmpleadoLeido& v);
    // Enrols one hand for the employee (the reader's user id is the number as text). True when a
    // template was captured; it lives here until the next save.
    bool EnrollHuellas(int mano, qint64 empleado);

    const QString& FIRD() const { return m_plantilla[1]; }
    const QString& FIRI() const { return m_plantilla[0]; }
    const QString& plantilla(int mano) const { return m_plantilla[indice(mano)]; }
    // Captured since the read (what the save writes).
    bool capturada(int mano) const { return m_capturada[indice(mano)]; }
    Imagen imagen(int mano) const { return m_imagen[indice(mano)]; }
    // A window that clears a picture says so here.
    void setImagen(int mano, Imagen i) { m_imagen[indice(mano)] = i; }

    // The save step's FIRD and FIRI, each marked changed only when captured here: a save never
    // writes back over templates stored meanwhile.
    void aEdicion(EmpleadoEdicion& e) const;
    // The save wrote them: they are now the stored ones.
    void grabadas();

private:
    static int indice(int mano) { return mano == ManoIzquierda ? 0 : 1; }
    bool enrolar(int mano, qint64 empleado);

    QString m_modulo;
    int m_dispositivo;
    QString m_plantilla[2];
    bool m_capturada[2] = {false, false};
    Imagen m_imagen[2] = {Imagen::Vacia, Imagen::Vacia};
};

} // namespace kv::personnel
