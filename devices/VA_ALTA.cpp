/*
 * Builds the enrolment window in code and turns its two buttons into calls on the cAltaHuellas
 * member, which does the work with the clock. Doit creates the window, conectar opens the clock,
 * and the modal loop runs until the window closes. The second button's caption doubles as the
 * window's state: "Cancelar" while an enrolment runs, "Salir" otherwise. The terminado signal and
 * a cancel both lead back to the idle state through inactivo.
 */
#include "devices/VA_ALTA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>

namespace kv::devices {

VA_ALTA::VA_ALTA(bool multimedia, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VA_ALTA"));
    setWindowTitle(QStringLiteral("Alta de huellas"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(ui::px(6600), ui::px(4560));
    m_alta.zk.m_bMultimedia = multimedia;
    ui::Constructor b(this);

    m_titulo = b.etiqueta(this, {"", "Dar de alta huellas en el reloj", 240, 360, 6000, 360});
    nText1 = b.texto(this, {"", nText::Catalogos, "Número ", 1500, 360, 1080, 5400, 0, {}, 315});
    nText1->setCatalogo(QStringLiteral("Empleados"));
    nText1->setEditCatalogoNuevos(true);
    nText2 = b.texto(this, {"", nText::Alfabetico, "Nombre", 1500, 360, 1500, 5400, 0, {}, 315});
    nText3 = b.texto(this, {"", nText::numeros, "Huella No.", 1500, 360, 1920, 2400, 2, {}, 315});
    b.etiqueta(this, {"", "1 = Primer huella", 2880, 1950, 2400});
    nText4 = b.texto(this, {"", nText::ComboList, "Tipo de usuario", 1500, 360, 2340, 5400, 0, {}, 315});
    const QStringList tipos = m_alta.tiposUsuario();
    // Both numbers handed over with an option count from 1, so the first type carries 1 and 1, the
    // second 2 and 2.
    for (int i = 0; i < tipos.size(); ++i) nText4->AddItem(tipos.at(i), i + 1, i + 1);
    nText4->setListIndex(1);

    Label3 = b.etiqueta(this, {"", "", 360, 2820, 5400});
    Label4 = b.etiqueta(this, {"", "Iniciando lectura...", 360, 3180, 5400});
    Label4->hide();

    const char* botones[] = {"Registrar", "Salir"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = b.boton(this, {"", QString::fromUtf8(botones[i]), 3600 + i * 1440, 3960, 1215, 375});
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(Command1[i], &nButton::Click, this, [this, i] { Command1_Click(i); });
    }
    b.terminar();

    // The catalogue look-up fills the name (editable afterwards); a refused number beeps.
    connect(nText1, &nText::Validar, this, [this](QVariant& valor, bool& cancel) {
        if (cancel) {
            QApplication::beep();
            return;
        }
        const QString nombre = cAltaHuellas::nombreEmpleado(valor.toLongLong());
        if (!nombre.isEmpty()) nText2->setText(nombre);
    });
    // The result carried by the signal is not looked at: success and failure both free the buttons
    // again.
    connect(&m_alta, &cAltaHuellas::terminado, this, [this](bool) { inactivo(); });

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, m_titulo);
}

VA_ALTA::~VA_ALTA()
{
    m_alta.Cerrar();
}

bool VA_ALTA::conectar(const QString& direccion, const QString& reloj)
{
    if (!m_alta.Conectar(direccion, reloj, m_alta.zk.m_bMultimedia)) return false;
    setWindowTitle(QStringLiteral("Alta de huellas ") + QLatin1Char(' ') + QStringLiteral("Estatus: Conectado "));
    Label3->setCaption(QStringLiteral("Terminal: ") + reloj);
    return true;
}

bool VA_ALTA::Doit(const QString& direccion, const QString& reloj, bool multimedia, QWidget* parent)
{
    // The window lives on the stack, so its destructor closes the clock on the failed connection
    // as well as after the modal loop.
    VA_ALTA w(multimedia, parent);
    if (!w.conectar(direccion, reloj)) return false;
    w.setWindowModality(Qt::ApplicationModal);
    w.exec();
    return true;
}

void VA_ALTA::inactivo()
{
    Label4->hide();
    Command1[0]->setEnabled(true);
    Command1[1]->setCaption(QStringLiteral("Salir"));
}

void VA_ALTA::Command1_Click(int index)
{
    if (index == 1) {
        Label4->hide();
        // Command1_Click itself writes "Cancelar" into this caption once Registrar answers
        // Iniciada, so the text decides between stopping the enrolment and closing the window.
        // Changing the caption there means changing it here; upper and lower case do not matter.
        if (Command1[1]->Caption().toUpper() == QLatin1String("CANCELAR")) {
            m_alta.Cancelar();
            inactivo();
        } else {
            close();
        }
        return;
    }
    const cAltaHuellas::Paso paso =
        m_alta.Registrar(nText1->Text().toLongLong(), nText2->Text().toString(), nText3->Text().toInt(), nText4->ListIndex());
    switch (paso) {
    case cAltaHuellas::FaltaEmpleado:
    case cAltaHuellas::FaltaNombre:
        nText2->setFocus();
        break;
    case cAltaHuellas::Iniciada:
        Label4->show();
        Command1[0]->setEnabled(false);
        Command1[1]->setCaption(QStringLiteral("Cancelar"));
        break;
    default:
        break;
    }
}

void VA_ALTA::closeEvent(QCloseEvent* e)
{
    // The destructor calls Cerrar too, so after a normal close it runs twice and has to bear that.
    m_alta.Cerrar();
    QDialog::closeEvent(e);
}

} // namespace kv::devices
