/*
 * Edits one employee's vacation ledger row for one year and saves it whole. The constructor builds
 * a line of boxes per bucket, 0 to 3 in one frame and 4 to 9 in the other. cargar fills them from
 * the stored row, validar recomputes a line's balance as a value is entered, and aceptar reads the
 * lines back through cubeta and writes them. cargar has to run before aceptar, because it sets the
 * employee and year the saved row carries; Doit keeps that order.
 */
#include "attendance/UT_ACTUALIZASALDOS.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Constructor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace SV = SaldosVacaciones;

UT_ACTUALIZASALDOS::UT_ACTUALIZASALDOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UT_ACTUALIZASALDOS"));
    setWindowTitle(QStringLiteral("Actualizar saldos de vacaciones"));
    setModal(true);
    ui::Constructor b(this);
    auto* titulo = b.etiqueta(this, {"lblCaption", "Actualizar saldos de vacaciones"});

    // Builds lines desde to hasta of one frame below a header in row 0. The grid row starts again
    // in each frame: in the second call k = 4 gives 4 - 4 + 1 = 1.
    const auto seccion = [&](QWidget* padre, QGridLayout* g, int desde, int hasta) {
        const char* cabeceras[] = {"Anterior", "Actual", "Disfrut.", "Cancel.", "Saldo"};
        for (int c = 0; c < 5; ++c) g->addWidget(b.etiqueta(padre, {"", cabeceras[c], 0, 0, 900}), 0, c + 1);
        for (int k = desde; k <= hasta; ++k) {
            Linea& l = lineas[size_t(k)];
            const int fila = k - desde + 1;
            l.etiqueta = b.etiqueta(padre, {QStringLiteral("lblLinea_%1").arg(k), "", 0, 0, 1300});
            g->addWidget(l.etiqueta, fila, 0);
            const auto caja = [&](const char* nombre) {
                return b.texto(padre, {QStringLiteral("%1_%2").arg(QString::fromLatin1(nombre)).arg(k), nText::numeros, "", 0, 0, 0, 900, 4.2});
            };
            l.otorgado = caja("txtOtorgado");
            // A line with a cancelled box shows its granted value under "Anterior" (column 1), the
            // others under "Actual" (column 2), so one of the two cells stays empty on each row.
            g->addWidget(l.otorgado, fila, SV::conCancelados(k) ? 1 : 2);
            l.disfrutado = caja("txtDisfrutado");
            g->addWidget(l.disfrutado, fila, 3);
            if (SV::conCancelados(k)) {
                l.cancelado = caja("txtCancelado");
                g->addWidget(l.cancelado, fila, 4);
            }
            l.saldo = caja("txtSaldo");
            l.saldo->setEnabledProperty(false);
            l.saldo->setEditNumeroNegativo(true); // a refused entry still shows its balance
            g->addWidget(l.saldo, fila, 5);
            // cancelado is null on lines without that box, hence the test. The slot copies k and
            // t, because both are gone by the time the signal fires.
            for (nText* t : {l.otorgado, l.disfrutado, l.cancelado}) {
                if (!t) continue;
                connect(t, &nText::Validar, this, [this, k, t](QVariant& v, bool& cancel) { validar(k, t, v, cancel); });
            }
        }
    };
    auto* vac = b.marco(this, {"fraVacaciones", "VACACIONES", 0, 0, 0, 0, frCaptionLine});
    auto* gv = new QGridLayout(vac);
    gv->setContentsMargins(8, 26, 8, 8);
    seccion(vac, gv, 0, 3);
    fraQuinquenios = b.marco(this, {"fraQuinquenios", "QUINQ. VAC.", 0, 0, 0, 0, frCaptionLine});
    auto* gq = new QGridLayout(fraQuinquenios);
    gq->setContentsMargins(8, 26, 8, 8);
    // The two calls together must build the lines up to kCubetas: cargar and cubeta use the label,
    // granted, taken and balance boxes without a null test.
    seccion(fraQuinquenios, gq, 4, 9);

    nButton1[0] = b.boton(this, {"nButton1_0"});
    nButton1[0]->setButtonStyle(SaveButton);
    nButton1[1] = b.boton(this, {"nButton1_1"});
    nButton1[1]->setButtonStyle(CancelButton);
    connect(nButton1[0], &nButton::Click, this, [this] { aceptar(); });
    connect(nButton1[1], &nButton::Click, this, [this] {
        m_cancelado = true;
        reject();
    });
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(nButton1[0]);
    botones->addWidget(nButton1[1]);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(titulo);
    lay->addWidget(vac);
    lay->addWidget(fraQuinquenios);
    lay->addLayout(botones);
    b.terminar();
}

void UT_ACTUALIZASALDOS::Doit(long emp, bool& cancelado, bool quinquenios, bool anioActual)
{
    m_cancelado = false;
    cargar(emp, quinquenios, anioActual);
    exec();
    cancelado = m_cancelado;
}

void UT_ACTUALIZASALDOS::cargar(long emp, bool quinquenios, bool anioActual)
{
    m_emp = emp;
    const int y = ConfigEmpresa().IP_ANIOVAC;
    // With IP_ANIOVAC 2024, anioActual false loads and later saves the row of 2023.
    m_anio = anioActual ? y : y - 1;
    for (int k = 0; k < SV::kCubetas; ++k) lineas[size_t(k)].etiqueta->setCaption(SV::etiquetaLinea(k, m_anio));
    SV::Fila f;
    if (SV::leer(emp, m_anio, f)) {
        for (int k = 0; k < SV::kCubetas; ++k) {
            const Linea& l = lineas[size_t(k)];
            l.otorgado->setText(f.c[size_t(k)].otorgado);
            l.disfrutado->setText(f.c[size_t(k)].disfrutado);
            if (l.cancelado) l.cancelado->setText(f.c[size_t(k)].cancelado);
            l.saldo->setText(SV::saldoDe(k, f.c[size_t(k)]));
        }
        for (const QString& columna : SV::saldosDiscordantes(f)) kv::MsgBox(columna);
    }
    fraQuinquenios->setVisible(quinquenios);
}

// Reads a line's boxes as numbers. Text that is empty or not a number counts as 0, and a line
// without a cancelled box keeps the default of Cubeta for it.
SV::Cubeta UT_ACTUALIZASALDOS::cubeta(int k) const
{
    const Linea& l = lineas[size_t(k)];
    SV::Cubeta c;
    c.otorgado = l.otorgado->Text().toDouble();
    c.disfrutado = l.disfrutado->Text().toDouble();
    if (l.cancelado) c.cancelado = l.cancelado->Text().toDouble();
    return c;
}

// The value under check arrives in valor, so it replaces what cubeta read from that same box; the
// other figures of the line come from their boxes.
void UT_ACTUALIZASALDOS::validar(int k, nText* caja, QVariant& valor, bool& cancel)
{
    const Linea& l = lineas[size_t(k)];
    SV::Cubeta c = cubeta(k);
    const double v = valor.toDouble();
    if (caja == l.otorgado) c.otorgado = v;
    else if (caja == l.disfrutado) c.disfrutado = v;
    else c.cancelado = v;
    if (!SV::cubetaAceptable(k, c)) cancel = true;
    l.saldo->setText(SV::saldoDe(k, c));
}

bool UT_ACTUALIZASALDOS::aceptar()
{
    // A "No", which is the default button, leaves the dialog open with nothing written.
    if (kv::MsgBox(QStringLiteral("¿Desea actualizar los saldos del empleado?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) !=
        kv::vbYes)
        return false;
    SV::Fila f;
    f.emp = m_emp;
    f.anio = m_anio;
    // Lines in a hidden fraQuinquenios are collected too, so their loaded values go back into the
    // row instead of being lost.
    for (int k = 0; k < SV::kCubetas; ++k) f.c[size_t(k)] = cubeta(k);
    const bool ok = SV::grabarFila(f);
    accept();
    return ok;
}
