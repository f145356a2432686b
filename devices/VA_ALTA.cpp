#include "devices/VA_ALTA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/CamposVentana.h"

#include <QApplication>
#include <QCloseEvent>

namespace kv::devices {

namespace {
using CamposVentana::px;

nText* campo(QWidget* parent, int edit, const QString& caption, int top)
{
    auto* t = new nText(parent);
    t->setEdit(edit);
    t->setCaption(caption);
    t->setCaptionWidth(1500);
    t->setGeometry(px(360), px(top), px(5400), px(315));
    return t;
}
} // namespace

VA_ALTA::VA_ALTA(bool multimedia, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VA_ALTA"));
    setWindowTitle(QStringLiteral("Alta de huellas"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(px(6600), px(4560));
    m_alta.zk.m_bMultimedia = multimedia;

    m_titulo = new nLabel(this);
    m_titulo->setCaption(QStringLiteral("Dar de alta huellas en el reloj"));
    m_titulo->setGeometry(px(240), px(360), px(6000), px(360));

    nText1 = campo(this, nText::Catalogos, QStringLiteral("Número "), 1080);
    nText1->setCatalogo(QStringLiteral("Empleados"));
    nText1->setEditCatalogoNuevos(true);
    nText2 = campo(this, nText::Alfabetico, QStringLiteral("Nombre"), 1500);
    nText3 = campo(this, nText::numeros, QStringLiteral("Huella No."), 1920);
    nText3->setMaxLength(2);
    nText3->setGeometry(px(360), px(1920), px(2400), px(315));
    auto* pista = new nLabel(this);
    pista->setCaption(QStringLiteral("1 = Primer huella"));
    pista->setGeometry(px(2880), px(1950), px(2400), px(255));
    nText4 = campo(this, nText::ComboList, QStringLiteral("Tipo de usuario"), 2340);
    const QStringList tipos = m_alta.tiposUsuario();
    for (int i = 0; i < tipos.size(); ++i) nText4->AddItem(tipos.at(i), i + 1, i + 1);
    nText4->setListIndex(1);

    Label3 = new nLabel(this);
    Label3->setGeometry(px(360), px(2820), px(5400), px(255));
    Label3->setCaption(QString());
    Label4 = new nLabel(this);
    Label4->setCaption(QStringLiteral("Iniciando lectura..."));
    Label4->setGeometry(px(360), px(3180), px(5400), px(255));
    Label4->hide();

    const char* botones[] = {"Registrar", "Salir"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new nButton(this);
        Command1[i]->setCaption(QString::fromUtf8(botones[i]));
        Command1[i]->setGeometry(px(3600 + i * 1440), px(3960), px(1215), px(375));
        connect(Command1[i], &nButton::Click, this, [this, i] { Command1_Click(i); });
    }

    // The catalogue look-up fills the name (editable afterwards); a refused number beeps.
    connect(nText1, &nText::Validar, this, [this](QVariant& valor, bool& cancel) {
        if (cancel) {
            QApplication::beep();
            return;
        }
        const QString nombre = cAltaHuellas::nombreEmpleado(valor.toLongLong());
        if (!nombre.isEmpty()) nText2->setText(nombre);
    });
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
    m_alta.Cerrar();
    QDialog::closeEvent(e);
}

} // namespace kv::devices
