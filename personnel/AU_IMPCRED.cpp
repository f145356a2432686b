/*
 * Turns the choices on the form into the options of a credential listing and keeps the range list
 * and the two date boxes in step. Choosing a range recalculates both dates through Rango, while
 * typing in a date box moves the list to the custom entry; m_rangoCambiando keeps the first from
 * setting off the second. Printing reads the controls afresh through opciones, runs
 * ListadoCredenciales and puts the filter texts from those options back in their boxes.
 */
#include "personnel/AU_IMPCRED.h"

#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QRadioButton>

namespace kv::personnel {

AU_IMPCRED::AU_IMPCRED(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AU_IMPCRED"));
    setWindowTitle(QStringLiteral("Auditoría de impresión de credenciales"));
    ui::Constructor b(this);
    constexpr int x = 240, cap = 2000, paso = 380;
    // y runs down the form: a plain row adds 380, and a frame adds its height and a gap of 120, so
    // the date frame of 700 moves it by 820 and the order frame of 660 by 780. A new row needs its
    // own step, or the controls below it overlap.
    int y = 240;
    nText3 = b.texto(this, {"nText3", nText::ComboList, "Rango:", cap, x, y, 4600});
    y += paso + 60;
    auto* fechas = b.marco(this, {"fraFechas", "Fechas:", x, y, 7000, 700, frCaptionOnly});
    nText1 = b.texto(fechas, {"nText1", nText::fecha, "Del:", 600, 120, 300, 2600});
    nText2 = b.texto(fechas, {"nText2", nText::fecha, "Al:", 600, 3400, 300, 2600});
    y += 820;
    RtxtBox1_3 = b.texto(this, {"RtxtBox1(3)", nText::Seleccion, "No. de empleado:", cap, x, y, 7000});
    y += paso;
    stxt[2] = b.texto(this, {"stxt(2)", nText::Seleccion, "Nómina :", cap, x, y, 7000});
    y += paso;
    stxt[5] = b.texto(this, {"stxt(5)", nText::Seleccion, "Centro de costo :", cap, x, y, 7000});
    y += paso;
    stxt[6] = b.texto(this, {"stxt(6)", nText::Seleccion, "Departamento :", cap, x, y, 7000});
    y += paso;
    stxt[1] = b.texto(this, {"stxt(1)", nText::ComboList, "Imprimir:", cap, x, y, 4600});
    y += paso;
    stxt[0] = b.texto(this, {"stxt(0)", nText::ComboList, "Motivo:", cap, x, y, 4600});
    y += paso + 60;
    auto* orden = b.marco(this, {"fraOrden", "Orden", x, y, 7000, 660, frCaptionOnly});
    // one choice of two: option buttons, not check boxes
    const char* const ordenes[2] = {"Numérico", "Alfabético"};
    for (int i = 0; i < 2; ++i) {
        Orden[i] = new QRadioButton(QString::fromUtf8(ordenes[i]), orden);
        Orden[i]->setObjectName(QStringLiteral("Orden(%1)").arg(i));
        // The buttons start at 120 and 3400. Both have the same parent frame, which is what makes
        // Qt treat them as exclusive.
        Orden[i]->setGeometry(ui::px(120 + 3280 * i), ui::px(300), ui::px(2400), ui::px(255));
    }
    y += 780;
    b.etiqueta(this, {"Label1", "Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14", x, y, 7000});
    y += paso + 60;
    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setGeometry(0, ui::px(y), ui::px(7480), ui::px(720));
    b.terminar();

    const QDate hoy = QDate::currentDate();
    // Rango reads both boxes before it works out the range, so they are given starting dates
    // first.
    nText1->setText(hoy.addDays(-30));
    nText2->setText(hoy);
    Orden_Click(0);
    int n = 0;
    // Entries are numbered from 1 in the order of rangos(), and constants such as TreintaDias are
    // used as list positions, so the two must agree.
    for (const QString& r : ListadoCredenciales::rangos()) ++n, nText3->AddItem(r, n, n);
    nText3->setListIndex(ListadoCredenciales::TreintaDias);
    Rango(hoy);
    n = 0;
    for (const char* t : {"Todos", "Reposición", "Pruebas"}) ++n, stxt[0]->AddItem(QString::fromUtf8(t), n, n);
    stxt[0]->setListIndex(1);
    stxt[1]->AddItem(QStringLiteral("Todos"), 1, 1);
    stxt[1]->AddItem(QStringLiteral("Vigentes"), 2, 2);
    stxt[1]->setListIndex(1);

    // Connected after the lists and dates have their first values, so that filling them does not
    // run these handlers; that is why Rango is called by hand above.
    for (int i = 0; i < 2; ++i) connect(Orden[i], &QRadioButton::clicked, this, [this, i] { Orden_Click(i); });
    // The default argument is evaluated at each call, so a form left open past midnight works from
    // the new day.
    connect(nText3, &nText::Click, this, [this] { Rango(); });
    for (nText* t : {nText1, nText2}) {
        // Typing a date makes the range a custom one.
        connect(t, &nText::KeyPress, this, [this](int& tecla) {
            // Enter (13) only confirms the field and keeps the chosen range. The caption is
            // cleared because it describes the earlier range, not the typed dates.
            if (tecla != 13 && !m_rangoCambiando) nText3->setListIndex(ListadoCredenciales::Personalizar), m_caption.clear();
        });
        connect(t, &nText::Validar, this, [this, t](QVariant& v, bool& cancel) {
            const QDate d = v.toDate();
            if (!d.isValid()) return;
            // The value being validated is not read from its own box but from v; the other end
            // comes from its box. With "Al" on 10 March, a "Del" of 12 March is refused and one of
            // 10 March passes. A blank end leaves nothing to compare.
            const QDate del = t == nText1 ? d : nText1->Text().toDate(), al = t == nText2 ? d : nText2->Text().toDate();
            if (del.isValid() && al.isValid() && del > al) cancel = true;
        });
    }
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) { nNavigation1_Click(boton); });
}

// The current dates go in and the resulting ones come out in the same variables, together with the
// caption. An end that comes back invalid is shown as an empty box.
void AU_IMPCRED::Rango(const QDate& hoy)
{
    QDate del = nText1->Text().toDate(), al = nText2->Text().toDate();
    ListadoCredenciales::Rango(nText3->ListIndex(), hoy, ConfigEmpresa().YearBisiesto, del, al, m_caption);
    m_rangoCambiando = true;
    nText1->setText(del.isValid() ? QVariant(del) : QVariant());
    nText2->setText(al.isValid() ? QVariant(al) : QVariant());
    m_rangoCambiando = false;
}

void AU_IMPCRED::Orden_Click(int index)
{
    // setChecked does not emit clicked, so this does not call itself through the connection.
    Orden[index]->setChecked(true);
}

ListadoCredenciales::Opciones AU_IMPCRED::opciones() const
{
    ListadoCredenciales::Opciones o;
    o.rango = nText3->ListIndex();
    o.del = nText1->Text().toDate();
    o.al = nText2->Text().toDate();
    o.caption = m_caption;
    o.empleados = RtxtBox1_3->Text().toString();
    o.nominas = stxt[2]->Text().toString();
    o.cctos = stxt[5]->Text().toString();
    o.deptos = stxt[6]->Text().toString();
    o.vigentes = stxt[1]->ListIndex() == 2;
    o.motivo = std::max(1, stxt[0]->ListIndex());
    o.alfabetico = Orden[1]->isChecked();
    return o;
}

void AU_IMPCRED::nNavigation1_Click(int button)
{
    ui::botonListado(this, nNavigation1, button, [this] {
        ListadoCredenciales::Opciones o = opciones();
        ListadoCredenciales l;
        l.imprimir(o);
        // The texts are taken from the options after the run, so the boxes show the filters as the
        // listing left them.
        RtxtBox1_3->setText(o.empleados);
        stxt[2]->setText(o.nominas);
        stxt[5]->setText(o.cctos);
        stxt[6]->setText(o.deptos);
    });
}

void AU_IMPCRED::closeEvent(QCloseEvent* e)
{
    ui::cierraListado(this, nNavigation1, e);
}

} // namespace kv::personnel
