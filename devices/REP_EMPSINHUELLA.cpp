#include "devices/REP_EMPSINHUELLA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/mFormas.h"
#include "devices/cEmpleadosSinHuella.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/CamposVentana.h"

namespace kv::devices {

namespace {
using CamposVentana::px;
}

REP_EMPSINHUELLA::REP_EMPSINHUELLA(const QVector<QString>& usuarios, qint32 cuenta, const QString& reloj, QWidget* parent)
    : QDialog(parent), m_usuarios(usuarios), m_cuenta(cuenta)
{
    setObjectName(QStringLiteral("REP_EMPSINHUELLA"));
    setWindowTitle(QStringLiteral("Reporte de empleados que no tienen huella registrada"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(px(6900), px(6600));

    auto* Label2 = new nLabel(this);
    Label2->setCaption(QStringLiteral("Reporte de empleados que no tienen huella registrada"));
    Label2->setGeometry(px(240), px(360), px(6400), px(360));
    lblReloj = new nLabel(this);
    lblReloj->setCaption(reloj);
    lblReloj->setGeometry(px(240), px(720), px(6400), px(255));

    int top = 1080;
    auto fila = [&](int edit, const QString& caption) {
        auto* t = new nText(this);
        t->setEdit(edit);
        t->setCaption(caption);
        t->setCaptionWidth(2100);
        t->setGeometry(px(240), px(top), px(6400), px(315));
        top += 400;
        return t;
    };
    txtDesglose = fila(nText::ComboList, QStringLiteral("Orden"));
    txtDesglose->AddItem(QStringLiteral("Numérico"), 1, 1);
    txtDesglose->AddItem(QStringLiteral("Alfabético"), 2, 2);
    txtDesglose->AddItem(QStringLiteral("Departamental"), 3, 3);
    nText2 = fila(nText::ComboList, QStringLiteral("Estatus"));
    nText2->AddItem(QStringLiteral("Alta"), 1, 1);
    nText2->AddItem(QStringLiteral("Baja"), 2, 2);
    nText2->AddItem(QStringLiteral("Todos"), 3, 3);
    for (nText*& t : stxt) t = nullptr;
    const struct {
        int i;
        const char* caption;
    } selecciones[] = {{2, "Empleados"},     {4, "Centros de costo"}, {5, "Departamentos"}, {6, "Tipos de nómina"},
                       {7, "Puestos"},       {3, "Turnos de nómina"}, {9, "Clases"}};
    for (const auto& s : selecciones) stxt[s.i] = fila(nText::Seleccion, QString::fromUtf8(s.caption));
    auto* ayuda = new nLabel(this);
    ayuda->setCaption(QStringLiteral("Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14"));
    ayuda->setGeometry(px(240), px(top), px(6400), px(255));

    const char* botones[] = {"Aceptar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        nButton1[i] = new nButton(this);
        nButton1[i]->setCaption(QString::fromUtf8(botones[i]));
        nButton1[i]->setGeometry(px(4080 + i * 1440), px(6000), px(1215), px(375));
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, Label2);
    ArrastraForma::instalar(this, lblReloj);
    const int orden = RutinasAsistencia::RegisterGet(QStringLiteral("REP_ORDEN")).trimmed().toInt();
    txtDesglose->setText(orden >= 1 && orden <= 3 ? orden : 1);
    nText2->setText(1);
}

bool REP_EMPSINHUELLA::Doit(const QVector<QString>& usuarios, qint32 cuenta, QStringList& resultado, const QString& reloj,
                            QWidget* parent)
{
    REP_EMPSINHUELLA w(usuarios, cuenta, reloj, parent);
    w.setWindowModality(Qt::ApplicationModal);
    w.exec();
    resultado = w.resultado();
    return w.cancelado();
}

void REP_EMPSINHUELLA::nButton1_Click(int index)
{
    if (index == 1) {
        m_resultado.clear();
        m_cancelado = true;
        reject();
        return;
    }
    nButton1[0]->setEnabled(false);
    nButton1[1]->setEnabled(false);
    EmpleadosSinHuella::Filtros f;
    f.orden = txtDesglose->Text().toInt();
    f.estatus = nText2->Text().toInt();
    f.empleados = stxt[2]->Text().toString();
    f.cctos = stxt[4]->Text().toString();
    f.deptos = stxt[5]->Text().toString();
    f.nominas = stxt[6]->Text().toString();
    f.puestos = stxt[7]->Text().toString();
    f.turnos = stxt[3]->Text().toString();
    f.clases = stxt[9]->Text().toString();
    bool ok = false;
    const QStringList lista = EmpleadosSinHuella::Reporte(m_usuarios, m_cuenta, f, ok);
    nButton1[0]->setEnabled(true);
    nButton1[1]->setEnabled(true);
    if (!ok) return;
    // The parser writes each selection back cleaned.
    stxt[2]->setText(f.empleados);
    stxt[4]->setText(f.cctos);
    stxt[5]->setText(f.deptos);
    stxt[6]->setText(f.nominas);
    stxt[7]->setText(f.puestos);
    stxt[3]->setText(f.turnos);
    stxt[9]->setText(f.clases);
    m_resultado = lista;
    m_cancelado = false;
    accept();
}

} // namespace kv::devices
