#pragma once
// The "Huella Digital" tab of the employee windows: the frame with its note, one picture and one
// capture button per hand, over the enrolment of HuellasEmpleado. The window builds it into the
// tab's page with its own builder, hands the row's templates to cargar() from its read step and
// hands its save huellas().aEdicion(e).
#include "personnel/HuellasEmpleado.h"

#include <QObject>
#include <QPixmap>
#include <functional>

class QLabel;
class nBarra;
class nButton;
class nFrame;
class nLabel;

namespace ui {
class Constructor;
}

namespace kv::personnel {

class HuellaDigital : public QObject {
    Q_OBJECT
public:
    // pagina: the tab's page; empleado: the number shown in the key box; barra: marked changed by
    // a capture (may be null); modulo: the window's name for the error reporter.
    HuellaDigital(ui::Constructor& b, QWidget* pagina, std::function<qint64()> empleado, nBarra* barra,
                  const QString& modulo = QStringLiteral("VA_EMPLEADOS"));

    void setModulo(const QString& modulo)
    {
        m_modulo = modulo;
        m_huellas.setModulo(modulo);
    }
    HuellasEmpleado& huellas() { return m_huellas; }
    // The read step's templates, with their pictures.
    void cargar(const QString& fird, const QString& firi);
    void cargar(const EmpleadoLeido& v);

    // Button 0 enrols the left hand, any other the right hand.
    void Command1_Click(int index);

    // The pictures: a black fingerprint for a stored template, a red one for a captured template.
    static QPixmap imagenGuardada();
    static QPixmap imagenCapturada();

    nFrame* nFrame6;
    nLabel* lblNota;
    QLabel* FirImg[2];   // 0 left hand, 1 right hand
    nButton* Command1[2];

private:
    void mostrar();

    HuellasEmpleado m_huellas;
    std::function<qint64()> m_empleado;
    nBarra* m_barra;
    QString m_modulo;
};

} // namespace kv::personnel
