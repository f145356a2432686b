/*
 * Window that gathers the choices for printing ID cards, for one employee or for a selection of
 * several, and hands them to ImpresionCredenciales. The constructor builds the controls, connects
 * them and then calls cargar, which checks the photo folder and fills the lists. The two mode
 * boxes enable one group of fields and empty the other, so the options read at print time carry
 * the input of one mode. The photo folder and its notice are shared state: cargar sets them, and
 * the employee check, sinFoto and the print options use them. The layout selected at closing is
 * stored and looked up again at the next opening.
 */
#include "personnel/UT_IMPCRED.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/tEthernet.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"
#include "personnel/VAR_EDITOR.h"
#include "personnel/VA_EMPLEADOS.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <optional>

namespace kv::personnel {

namespace {
const QString kImpCredModulo = QStringLiteral("UT_IMPCRED");
namespace RA = RutinasAsistencia;
} // namespace

UT_IMPCRED::UT_IMPCRED(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_IMPCRED"));
    setWindowTitle(QStringLiteral("Impresión de credenciales."));
    ui::Constructor b(this);
    constexpr int x = 240, cap = 2000, paso = 380;
    // y is the running top of the next row, so moving a block of these lines moves its controls on
    // the window. Plain Qt widgets need ui::px for their coordinates, while the builder takes the
    // raw units.
    int y = 240;

    nCheck1[0] = b.casilla(this, {"nCheck1(0)", "Imprimir solamente una credencial", x, y, 4200});
    y += paso;
    nText1 = b.texto(this, {"nText1", nText::Catalogos, "Empleado:", cap, x + 240, y, 3000});
    nText1->setCatalogo(QStringLiteral("EMPLEADOS"));
    nLabel1 = b.etiqueta(this, {"nLabel1", "", x + 3360, y, 3600});
    auto* pic = b.marco(this, {"picFoto", "", 7300, 240, 1700, 2300, 0});
    sFoto = new QLabel(pic);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setGeometry(ui::px(60), ui::px(60), ui::px(1500), ui::px(1800));
    sFoto->setScaledContents(true);
    // without a usable photo folder the photo's place says why, instead of a box at opening
    sFoto->setAlignment(Qt::AlignCenter);
    sFoto->setWordWrap(true);
    lbVigente = b.etiqueta(pic, {"lbVigente", "BAJA", 60, 1920, 1500});
    lbVigente->hide();
    y += paso + 60;
    nCheck1[1] = b.casilla(this, {"nCheck1(1)", "Imprimir varias credenciales", x, y, 4200});
    y += paso;
    RtxtBox1_3 = b.texto(this, {"RtxtBox1(3)", nText::Seleccion, "No. de empleado:", cap, x + 240, y, 6600});
    y += paso;
    stxt[5] = b.texto(this, {"stxt(5)", nText::Seleccion, "Centro de costo :", cap, x + 240, y, 6600});
    y += paso;
    stxt[6] = b.texto(this, {"stxt(6)", nText::Seleccion, "Departamento :", cap, x + 240, y, 6600});
    y += paso;
    stxt[1] = b.texto(this, {"stxt(1)", nText::ComboList, "Imprimir:", cap, x + 240, y, 4000});
    y += paso + 120;
    stxt[2] = b.texto(this, {"stxt(2)", nText::Seleccion, "Empresa:", cap, x, y, 6840});
    y += paso;
    stxt[0] = b.texto(this, {"stxt(0)", nText::ComboList, "Motivo:", cap, x, y, 4600});
    y += paso + 60;
    auto* orden = b.marco(this, {"fraOrden", "Orden", x, y, 6840, 660, frCaptionOnly});
    Orden[0] = b.casilla(orden, {"Orden(0)", "Numérico", 120, 300, 1900});
    Orden[1] = b.casilla(orden, {"Orden(1)", "Departamental", 2200, 300, 2100});
    Orden[2] = b.casilla(orden, {"Orden(2)", "Alfabético", 4500, 300, 1900});
    y += 780;
    Combo1 = b.texto(this, {"Combo1(0)", nText::ComboList, "Archivo de parámetros:", cap, x, y, 5200});
    nButton1 = b.boton(this, {"nButton1", "Editor", x + 5400, y - 20, 1400});
    y += paso + 60;
    b.etiqueta(this, {"Label1(8)", "Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14", x, y, 8700});
    y += paso + 60;

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setGeometry(0, ui::px(y), ui::px(9240), ui::px(720));
    b.terminar();

    Orden[0]->setValue(true);
    // The index is captured by value, because the handler tells the two boxes apart by it and not
    // by their state.
    for (int i = 0; i < 2; ++i) connect(nCheck1[i], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    connect(nText1, &nText::Click, this, &UT_IMPCRED::VerificaEmpleado);
    // The handler's arguments are left untouched, so this check never refuses the typed value; it
    // only refreshes the photo and the label.
    connect(nText1, &nText::Validar, this, [this](QVariant&, bool&) { VerificaEmpleado(); });
    connect(nButton1, &nButton::Click, this, &UT_IMPCRED::nButton1_Click);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) { nNavigation1_Click(boton); });
    // Comes last because it writes to nearly all the controls created above and calls the mode
    // handler itself.
    cargar();
}

void UT_IMPCRED::cargar()
{
    // Opens in single-card mode, with the selection fields disabled and empty.
    nCheck1_Click(0);
    m_carpetaFotos = RA::GetRutaFotos();
    QString ultimo;
    m_avisoFotos.clear();
    if (m_carpetaFotos.isEmpty()) {
        m_avisoFotos = QStringLiteral("No se ha indicado el directorio de las fotografías del empleado. Por favor verifique. "
                                      "Menú Variables - Parámetros del sistema.");
    } else {
        QString ext = ConfigEmpresa().FOTO_FMT.trimmed();
        if (ext.isEmpty()) ext = QStringLiteral("JPG");
        QDir carpetaFotos(m_carpetaFotos, QStringLiteral("*.") + ext, QDir::NoSort, QDir::Files);
        carpetaFotos.setFilter(QDir::Files | QDir::CaseSensitive);
        // With case-sensitive matching both spellings are listed: "jpg" looks for "*.jpg" and
        // "*.JPG", while a file ending in ".Jpg" is not counted.
        carpetaFotos.setNameFilters({QStringLiteral("*.") + ext.toLower(), QStringLiteral("*.") + ext.toUpper()});
        const QStringList fotos = carpetaFotos.entryList();
        if (fotos.isEmpty()) {
            // An empty folder name is the mark for "no photos": the employee check then skips the
            // lookup, and the print options carry the empty name too.
            m_carpetaFotos.clear();
            m_avisoFotos = QStringLiteral("No se encontraron archivos de imagen en la carpeta de fotografías del empleado. Por "
                                          "favor verifique que la carpeta sea la correcta.");
        } else {
            // Read only when photos were found; otherwise ultimo stays empty and IETIQ alone picks
            // the layout.
            ultimo = RA::RegisterGet(QStringLiteral("FCRED_ULT")).trimmed();
        }
    }
    // Must follow the folder check, since it shows the notice decided there.
    sinFoto();
    stxt[0]->Clear();
    stxt[0]->AddItem(QStringLiteral("Reposición de tarjetas"), 1, 1);
    stxt[0]->AddItem(QStringLiteral("Pruebas"), 2, 2);
    // List positions count from 1, so this selects the first entry. The same holds for the list
    // below, where 2 means "Vigentes" when the options are read.
    stxt[0]->setListIndex(1);
    stxt[1]->Clear();
    stxt[1]->AddItem(QStringLiteral("Todos"), 1, 1);
    stxt[1]->AddItem(QStringLiteral("Vigentes"), 2, 2);
    stxt[1]->setListIndex(1);
    Combo1->Clear();
    const QString carpeta = m_carpeta.isEmpty() ? kv::dataFolder() : m_carpeta;
    int n = 0;
    for (const QString& nombre : formato::listaFormatos(carpeta)) ++n, Combo1->AddItem(nombre, n, n);
    const QString ietiq = RA::RegisterGet(QStringLiteral("IETIQ")).trimmed();
    // Zero stands for no selection and remains if neither stored name matches. IETIQ holds the
    // name with its extension: "A.CRE" selects the entry "A". FCRED_ULT holds the bare name and is
    // compared as it is.
    int elegido = 0;
    for (int i = 1; i <= Combo1->ListCount() && elegido == 0; ++i)
        if (Combo1->List(i) + QStringLiteral(".CRE") == ietiq) elegido = i;
    // The layout last chosen here wins over the one last printed with.
    for (int i = 1; i <= Combo1->ListCount() && !ultimo.isEmpty(); ++i)
        if (Combo1->List(i) == ultimo) elegido = i;
    Combo1->setListIndex(elegido);
    nText1->setFiltroUsuario(VA_EMPLEADOS::filtroUsuario());
}

// The layout's name without its extension, or an empty text when nothing is selected.
QString UT_IMPCRED::formatoElegido() const
{
    const int i = Combo1->ListIndex();
    return i >= 1 ? Combo1->List(i) : QString();
}

// Makes the two boxes behave as a pair: the state comes from which box was clicked, so clicking
// the one already ticked leaves it ticked.
void UT_IMPCRED::nCheck1_Click(int index)
{
    const bool una = index == 0;
    nCheck1[0]->setValue(una);
    nCheck1[1]->setValue(!una);
    nText1->setEnabled(una);
    // The commas keep all three calls under the condition. Leaving single mode drops the employee,
    // the caption and the photo together, so nothing of the earlier employee stays on view.
    if (!una) nText1->setText(QString()), nLabel1->setCaption(QString()), sinFoto();
    for (nText* t : {RtxtBox1_3, stxt[5], stxt[6]}) {
        t->setEnabled(!una);
        if (una) t->setText(QString());
    }
    // Only disabled, not reset: the choice survives a change of mode and is still read into the
    // options.
    stxt[1]->setEnabled(!una);
    lbVigente->hide();
}

// Empties the photo's place and puts the folder notice there; with a usable folder the notice is
// empty and the place stays blank.
void UT_IMPCRED::sinFoto()
{
    sFoto->clear();
    sFoto->setText(m_avisoFotos);
}

void UT_IMPCRED::VerificaEmpleado()
{
    if (tEthernet::NoClave()) return;
    const QString typed = nText1->CurrentText().trimmed();
    if (typed.isEmpty()) return;
    const long empleado = long(RA::dval(typed));
    // The photo is found by the employee's number, never by the typed text itself.
    sinFoto();
    if (!m_carpetaFotos.isEmpty() && empleado > 0) {
        const QString ruta = RA::RutaFoto(empleado, m_carpetaFotos);
        const QImage img(ruta);
        // A missing or unreadable image leaves what sinFoto put there, so an earlier employee's
        // photo never remains beside a new number.
        if (!ruta.isEmpty() && !img.isNull()) sFoto->setPixmap(QPixmap::fromImage(img));
    }
    nRecordset rs = kv::sql::abrir(QStringLiteral("Select nvigente from [Catalogo Empleados] where ntrab=?"), {qlonglong(empleado)},
                                   {kImpCredModulo, QStringLiteral("VerificaEmpleado")});
    // The label reads "BAJA", so it shows when the employee is not active.
    if (!rs.eof()) lbVigente->setVisible(!rs.value(0).toBool());
}

void UT_IMPCRED::nButton1_Click()
{
    VAR_EDITOR editor(this);
    // The list holds bare names, so the extension is added back for the editor.
    editor.Doit(formatoElegido() + QStringLiteral(".CRE"));
}

// Takes a snapshot of the controls. Both modes' fields are copied, and varias tells which of them
// applies.
ImpresionCredenciales::Opciones UT_IMPCRED::opciones() const
{
    ImpresionCredenciales::Opciones o;
    o.motivo = stxt[0]->ListIndex();
    o.indiceFormato = Combo1->ListIndex();
    o.formato = formatoElegido();
    o.varias = nCheck1[1]->Value();
    o.empleado = nText1->Text().toString();
    o.empleados = RtxtBox1_3->Text().toString();
    o.cctos = stxt[5]->Text().toString();
    o.deptos = stxt[6]->Text().toString();
    o.vigentes = stxt[1]->ListIndex() == 2;
    // "Alfabético" wins over "Departamental", which wins over "Numérico".
    o.orden = Orden[2]->Value()   ? ImpresionCredenciales::Alfabetico
              : Orden[1]->Value() ? ImpresionCredenciales::Departamental
                                  : ImpresionCredenciales::Numerico;
    o.carpeta = m_carpeta;
    o.carpetaFotos = m_carpetaFotos;
    return o;
}

void UT_IMPCRED::nNavigation1_Click(int button)
{
    // Stays empty if the button does not start a print run, and then neither focus test below
    // matches.
    std::optional<ImpresionCredenciales::Resultado> r;
    ui::botonListado(this, nNavigation1, button, [&] {
        ImpresionCredenciales::Opciones o = opciones();
        ImpresionCredenciales run;
        r = run.imprimir(o);
        // The run receives the options by name, so the lists are shown again as they stand
        // afterwards. In single mode these boxes are disabled and stay empty.
        if (o.varias) {
            RtxtBox1_3->setText(o.empleados);
            stxt[5]->setText(o.cctos);
            stxt[6]->setText(o.deptos);
        }
    });
    // The box to mend gets the focus once the bar is back.
    if (r == ImpresionCredenciales::SinFormato) Combo1->setFocus();
    else if (r == ImpresionCredenciales::SinEmpleado || r == ImpresionCredenciales::EmpleadoNoPermitido) nText1->setFocus();
}

// Stores the name that cargar reads back as FCRED_ULT. With no layout selected an empty text is
// stored, and the next opening falls back on IETIQ.
void UT_IMPCRED::closeEvent(QCloseEvent* e)
{
    // The chosen format is kept only when the window really closes.
    if (!ui::listadoEnCurso(nNavigation1)) RA::RegisterPut(QStringLiteral("FCRED_ULT"), formatoElegido());
    ui::cierraListado(this, nNavigation1, e);
}

} // namespace kv::personnel
