/*
 * Asks for order, status and selections, then lists the employees missing from a clock's users.
 * Doit creates the dialog, blocks in exec and copies the outcome out. The constructor lays the
 * fields out from a table, and accepting gathers them into the filter that
 * EmpleadosSinHuella::Reporte compares with. m_resultado and m_cancelado carry the outcome; a
 * failed report leaves the dialog open for another try.
 */
#include "devices/REP_EMPSINHUELLA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/mFormas.h"
#include "devices/cEmpleadosSinHuella.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

namespace kv::devices {

// usuarios and cuenta are only kept here for the later comparison; reloj goes straight to the
// label under the title.
REP_EMPSINHUELLA::REP_EMPSINHUELLA(const QVector<QString>& usuarios, qint32 cuenta, const QString& reloj, QWidget* parent)
    : QDialog(parent), m_usuarios(usuarios), m_cuenta(cuenta)
{
    setObjectName(QStringLiteral("REP_EMPSINHUELLA"));
    setWindowTitle(QStringLiteral("Reporte de empleados que no tienen huella registrada"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(ui::px(6900), ui::px(6600));
    ui::Constructor b(this);

    auto* Label2 = b.etiqueta(this, {"", "Reporte de empleados que no tienen huella registrada", 240, 360, 6400, 360});
    lblReloj = b.etiqueta(this, {"", reloj, 240, 720, 6400});

    // One row each, 400 twips apart: the two lists, then the selections by number (stxt index).
    struct Fila {
        int indice; // -1 order, -2 status
        int edit;
        const char* caption;
    };
    // Table order is screen order, while indice picks the member, so rows can be moved without
    // touching nButton1_Click. Centros de costo, the fourth row, sits at 1080 + 3 * 400 = 2280 and
    // becomes stxt[4].
    const Fila filas[] = {{-1, nText::ComboList, "Orden"},        {-2, nText::ComboList, "Estatus"},
                          {2, nText::Seleccion, "Empleados"},     {4, nText::Seleccion, "Centros de costo"},
                          {5, nText::Seleccion, "Departamentos"}, {6, nText::Seleccion, "Tipos de nómina"},
                          {7, nText::Seleccion, "Puestos"},       {3, nText::Seleccion, "Turnos de nómina"},
                          {9, nText::Seleccion, "Clases"}};
    // Slots 0, 1 and 8 get no row and stay null.
    for (nText*& t : stxt) t = nullptr;
    int top = 1080;
    for (const Fila& f : filas) {
        nText* t = b.texto(this, {"", f.edit, QString::fromUtf8(f.caption), 2100, 240, top, 6400, 0, {}, 315});
        top += 400;
        if (f.indice == -1) txtDesglose = t;
        else if (f.indice == -2) nText2 = t;
        else stxt[f.indice] = t;
    }
    txtDesglose->AddItem(QStringLiteral("Numérico"), 1, 1);
    txtDesglose->AddItem(QStringLiteral("Alfabético"), 2, 2);
    txtDesglose->AddItem(QStringLiteral("Departamental"), 3, 3);
    nText2->AddItem(QStringLiteral("Alta"), 1, 1);
    nText2->AddItem(QStringLiteral("Baja"), 2, 2);
    nText2->AddItem(QStringLiteral("Todos"), 3, 3);
    b.etiqueta(this, {"", "Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14", 240, top, 6400});

    const char* botones[] = {"Aceptar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        // Left edges fall at 4080 and 5520. The lambda copies i, because the loop variable is gone
        // when Click arrives.
        nButton1[i] = b.boton(this, {"", QString::fromUtf8(botones[i]), 4080 + i * 1440, 6000, 1215, 375});
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    b.terminar();

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, Label2);
    ArrastraForma::instalar(this, lblReloj);
    // A missing or non-numeric setting becomes 0 in toInt, and anything outside 1 to 3 falls back
    // to 1, Numérico.
    const int orden = RutinasAsistencia::RegisterGet(QStringLiteral("REP_ORDEN")).trimmed().toInt();
    txtDesglose->setText(orden >= 1 && orden <= 3 ? orden : 1);
    nText2->setText(1);
}

// The dialog is a local object, so its list is copied out before returning. Closing it with Escape
// keeps the initial m_cancelado, true, and an empty list.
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
    // Both buttons stay off while Reporte runs, so neither can be clicked halfway. They come back
    // on before ok is tested; otherwise a failed report would leave the dialog without a usable
    // button.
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
    // Stored before accept, because Doit reads both members once exec returns.
    m_resultado = lista;
    m_cancelado = false;
    accept();
}

} // namespace kv::devices
