/*
 * Builds a frameless dialog that collects a user, a limit and a reader, and hands the three to
 * Relojes::AplicarLimiteRechazo, which does the work. The result comes back as one code, which
 * Aplicar turns into either the focus on the field at fault or a status text with a success or
 * failure light. The small read-only methods report that status text and those lights to callers.
 */
#include "devices/UT_LIMITERECHAZO.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "devices/Relojes.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/CamposVentana.h"
#include "core/ui/Constructor.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::devices {

UT_LIMITERECHAZO::UT_LIMITERECHAZO(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Modificación del límite de rechazo por usuario"));
    setWindowFlag(Qt::FramelessWindowHint);
    ui::Constructor b(this);
    auto* v = new QVBoxLayout(this);
    m_caption = b.etiqueta(this, {"", "Modificar límite de rechazo en HandPunch"});
    // With no system frame the dialog has no title bar to drag, so the caption label takes that
    // part.
    ArrastraForma::instalar(this, m_caption);
    v->addWidget(m_caption);
    const QList<nText*> campos = b.textos(this, {{"", nText::Catalogos, "Clave del usuario", 3000, 0, 0, 0, 8},
                                                 {"", nText::numeros, "Límite de rechazo (40 - 200)", 3000, 0, 0, 0, 3},
                                                 {"", nText::Catalogos, "Reloj", 3000, 0, 0, 0, 3}});
    txtEmpleado = campos[0];
    txtLimite = campos[1];
    txtReloj = campos[2];
    // The user is an employee (his name shows beside the key); the reader is a HandPunch clock,
    // the only family with a rejection threshold.
    txtEmpleado->setCatalogo(QStringLiteral("EMPLEADOS"));
    txtEmpleado->setEditCatalogoNuevos(true);
    txtReloj->setCatalogo(QStringLiteral("RELOJES"));
    txtReloj->setCatRestriccion(QStringLiteral("[Rel_Tipo] = 1"));
    // Zero is a real choice here, since it disables the limit, so it must be visible and not look
    // like a blank field.
    txtLimite->setEditNumeroShowCero(true);
    txtLimite->setText(0);
    v->addWidget(txtEmpleado);
    v->addWidget(txtLimite);
    v->addWidget(b.etiqueta(this, {"", "Dejar en cero para deshabilitar el límite de rechazo"}));
    v->addWidget(txtReloj);

    auto* estado = new QHBoxLayout;
    m_ok = CamposVentana::indicador(this, QColor(0, 192, 0));
    m_falla = CamposVentana::indicador(this, QColor(220, 0, 0));
    m_estado = b.etiqueta(this, {});
    estado->addWidget(m_ok);
    estado->addWidget(m_falla);
    estado->addWidget(m_estado, 1);
    v->addLayout(estado);

    auto* botones = new QHBoxLayout;
    btnAplicar = b.boton(this, {"", "Aplicar"});
    btnCerrar = b.boton(this, {"", "Cerrar"});
    btnCerrar->setButtonStyle(ExitButton);
    btnCerrar->setCaption(QStringLiteral("Cerrar"));
    botones->addStretch();
    botones->addWidget(btnAplicar);
    botones->addWidget(btnCerrar);
    v->addLayout(botones);
    connect(btnAplicar, &nButton::Click, this, [this] { Aplicar(); });
    connect(btnCerrar, &nButton::Click, this, &QDialog::close);
    b.terminar();
}

void UT_LIMITERECHAZO::Doit(QWidget* parent)
{
    UT_LIMITERECHAZO w(parent);
    w.exec();
}

// The codes fall into two groups. Missing or invalid input returns at once with the focus on the
// field to correct; the other codes go on to the status text, the lights and the close button.
bool UT_LIMITERECHAZO::Aplicar()
{
    // Text that is blank or not a number becomes 0 here, and AplicarLimiteRechazo answers with a
    // code for the field concerned.
    const auto reloj = quint8(txtReloj->Text().toDouble());
    const auto empleado = qint64(txtEmpleado->Text().toDouble());
    const int limite = int(txtLimite->Text().toDouble());
    // The lambda marks the start of the connection. It must not have run when one of the three
    // input codes comes back, because those paths return without enabling btnCerrar again.
    const Relojes::ResultadoLimite r = Relojes::AplicarLimiteRechazo(reloj, empleado, limite, [this] {
        // Closing is blocked while the reader is busy, since processEvents below would otherwise
        // let a click on the button through.
        btnCerrar->setEnabled(false);
        m_ok->hide();
        m_falla->hide();
        m_estado->setCaption(QStringLiteral("Conectando..."));
        // Paints the "Conectando..." text now; the work that follows keeps the event loop waiting.
        QCoreApplication::processEvents();
    });
    switch (r) {
    case Relojes::LimiteSinReloj: txtReloj->setFocus(); return false;
    case Relojes::LimiteSinUsuario: txtEmpleado->setFocus(); return false;
    case Relojes::LimiteInvalido: txtLimite->setFocus(); return false;
    case Relojes::LimiteSinConexion: m_estado->setCaption(QStringLiteral("Falló conexión")); break;
    case Relojes::LimiteFallo: m_estado->setCaption(QStringLiteral("Falló!")); break;
    case Relojes::LimiteListo: m_estado->setCaption(QStringLiteral("Listo!")); break;
    }
    // One of the two lights is shown and the other hidden, both derived from the same code, so
    // they cannot contradict each other.
    const bool ok = r == Relojes::LimiteListo;
    m_ok->setVisible(ok);
    m_falla->setVisible(!ok);
    btnCerrar->setEnabled(true);
    return ok;
}

QString UT_LIMITERECHAZO::estado() const
{
    return m_estado->Caption();
}

bool UT_LIMITERECHAZO::indicadorExito() const
{
    // isHidden tells whether the light itself was hidden, and so gives the right answer even when
    // the dialog is not on the screen, where isVisible would be false for both lights.
    return !m_ok->isHidden();
}

bool UT_LIMITERECHAZO::indicadorFalla() const
{
    return !m_falla->isHidden();
}

} // namespace kv::devices
