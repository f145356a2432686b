/*
 * Takes a year and six employee selections and opens that vacation year through
 * SaldosVacaciones::abrirAnio. Reporte is the centre: it passes the run two callbacks, one that
 * asks for confirmation once the number of employees is known and one that moves the progress bar
 * in nNavigation1. Afterwards it writes the selections back and tells the user how it ended. The
 * buttons of nNavigation1 reach it through ui::botonListado.
 */
#include "attendance/UT_VACGENCANCELA.h"

#include "attendance/SaldosVacaciones.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"
#include "engine/VentanaMasiva.h"

#include <QCloseEvent>
#include <QVBoxLayout>

UT_VACGENCANCELA::UT_VACGENCANCELA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_VACGENCANCELA"));
    setWindowTitle(QStringLiteral("Generación y cancelacion de vacaciones"));
    ui::Constructor b(this);

    cmbGenerar = b.texto(this, {"cmbGenerar", nText::ComboList, "Generar:", 1300});
    cmbGenerar->AddItem(QStringLiteral("Apertura de nuevo año"), 1, 1);
    cmbGenerar->setListIndex(1);
    cmbAnio = b.texto(this, {"cmbAnio", nText::ComboList, "Año:", 1300});
    // Offers the company year and the one after it: IP_ANIO 2024 gives 2024 and 2025. List
    // positions count from 1, so the company year is preselected. The year is also stored as item
    // data, which is what anio() reads.
    const int y = ConfigEmpresa().IP_ANIO;
    cmbAnio->AddItem(QString::number(y), y, y);
    cmbAnio->AddItem(QString::number(y + 1), y + 1, y + 1);
    cmbAnio->setListIndex(1);

    auto* marco = b.marco(this, {"Frame1", "Selección :", 0, 0, 0, 0, frCaptionLine});
    auto* sl = new QVBoxLayout(marco);
    sl->setContentsMargins(8, 26, 8, 8);
    const char* captions[] = {"Nómina:", "Centro de costo :", "Departamento :", "No. de empleado :", "Clase laboral :", "Puesto :"};
    // The position of a caption decides which field of the selection its box fills in Reporte, so
    // both lists must keep the same order.
    for (int i = 0; i < 6; ++i) {
        stxt[size_t(i)] = b.texto(marco, {QStringLiteral("stxt_%1").arg(i), nText::Seleccion, QString::fromUtf8(captions[i]), 1700});
        sl->addWidget(stxt[size_t(i)]);
    }
    auto* ayuda = b.etiqueta(marco, {"lblAyuda", "Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14", 0, 0, 4800, 450});
    sl->addWidget(ayuda);

    auto* orden = b.marco(this, {"Frame2", "Orden :", 0, 0, 0, 0, frCaptionLine});
    auto* ol = new QVBoxLayout(orden);
    ol->setContentsMargins(8, 26, 8, 8);
    cmbOrden = b.texto(orden, {"cmbOrden", nText::ComboList});
    int n = 0;
    for (const char* o : {"Numérico", "Alfabético", "Departamental"}) {
        ++n;
        cmbOrden->AddItem(QString::fromUtf8(o), n, n);
    }
    cmbOrden->setListIndex(1);
    ol->addWidget(cmbOrden);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& button) { nNavigation1_Click(button); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(cmbGenerar);
    lay->addWidget(cmbAnio);
    // the bar right under the choices, the free room below it
    lay->addWidget(marco);
    lay->addWidget(orden);
    lay->addWidget(nNavigation1);
    lay->addStretch(1);
    b.terminar();
    resize(560, 520);
}

int UT_VACGENCANCELA::anio() const
{
    return cmbAnio->ItemData(cmbAnio->ListIndex()).toInt();
}

bool UT_VACGENCANCELA::Reporte()
{
    SaldosVacaciones::Seleccion s;
    // These pointers are used twice, to read the boxes before the run and to write the texts back
    // after it.
    QString* textos[] = {&s.nominas, &s.centros, &s.deptos, &s.empleados, &s.clases, &s.puestos};
    for (int i = 0; i < 6; ++i) *textos[i] = stxt[size_t(i)]->Text().toString().trimmed();
    // Receives the number of employees found. When sinEmpleados holds, the answer is no and the
    // question is not asked; otherwise "No" is the default button, so a stray Enter does not open
    // the year.
    const auto confirmar = [this](int empleados) {
        if (kv::masiva::sinEmpleados(empleados)) return false;
        return kv::MsgBox(kv::masiva::preguntaEmpleados(QStringLiteral("¿Desea abrir el año %1 de vacaciones?").arg(anio()), empleados),
                          kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2)
               == kv::vbYes;
    };
    nNavigation1->setFillMax(0); // the question shows no count of the run before
    nNavigation1->FillShow();
    const SaldosVacaciones::Apertura a = SaldosVacaciones::abrirAnio(
        anio(), s,
        [this](int n, int total) {
            // The total arrives with the progress reports, so the first one (n = 1) sets the
            // maximum before the value is shown.
            if (n == 1) nNavigation1->setFillMax(total);
            nNavigation1->setFillValue(n);
        },
        confirmar);
    // Hidden before any message appears, whichever way the run ended.
    nNavigation1->FillHide();
    // Done after an error or a refusal too, so the boxes show the texts as trimmed here and as the
    // run left them: " 1,3 " does not keep its outer spaces.
    for (int i = 0; i < 6; ++i) stxt[size_t(i)]->setText(*textos[i]);
    if (!a.error.isEmpty()) {
        kv::MsgBox(a.error, kv::vbExclamation);
        return false;
    }
    // Declining the question is not an error, so it ends without a message.
    if (a.cancelado) return false;
    kv::MsgBox(kv::masiva::cierreEmpleados(QStringLiteral("Proceso finalizado."), a.procesados), kv::vbInformation);
    return true;
}

void UT_VACGENCANCELA::nNavigation1_Click(int button)
{
    // The result of Reporte is not needed here, since it has already shown its own error or
    // closing message.
    ui::botonListado(this, nNavigation1, button, [this] { Reporte(); });
}

void UT_VACGENCANCELA::closeEvent(QCloseEvent* e)
{
    ui::cierraListado(this, nNavigation1, e);
}
