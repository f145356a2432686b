/*
 * Reads and writes print formats kept as text files: a header line, a line of options, then one
 * record per element. A record is four 3-digit numbers followed by a free mask, and Colocacion and
 * Fuente pack their own values into such a mask. Fields are found by column, so the text is
 * converted as Latin-1, one byte per character, and the padding widths are part of the file
 * layout. Codes up to 99 take their label, capture type and options from one table; higher codes
 * are commands. Reading goes from path to lines to records, and writing builds all the bytes
 * before it opens the file.
 */
#include "personnel/FormatoCre.h"

#include "core/DataFolder.h"
#include "core/Globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace kv::personnel::formato {

namespace {

// Row order matters as well as content: padding is decided by position, and the last padded row is
// code 98. A row inserted above it would push that one out of the padded group.
QList<Variable> formatoCreTabla()
{
    struct V { int codigo, tipo; const char* etiqueta; QStringList opciones; };
    const QList<V> filas{
        {99, 0, "C o n s t a n t e", {}},
        {1, 4, "No.    de Empleado", {"Sin Formato ", "Formato de Codigo de Barras *###*", "Formato ######"}},
        {2, 1, "Nombre de Empleado", {}},
        {3, 0, "No. Seguridad Social IMSS", {}},
        {4, 1, "P u e s t o", {}},
        {5, 4, "R. F. C. del Trabajador/CURP", {"RFC", "CURP"}},
        {6, 1, "Período SIGUIENTE", {}},
        {9, 1, "No.    de Departamento", {}},
        {10, 1, "Nombre de Departamento", {}},
        {11, 1, "No.    de Centro de Costo", {}},
        {12, 1, "Nombre de Centro de Costo", {}},
        {14, 1, "No.    de Turno", {}},
        {15, 1, "Consecutivo de Etiquetas", {}},
        {19, 2, "Fecha último reingreso", {}},
        {20, 2, "Fecha de Ingreso (Alta)", {}},
        {21, 8, "Fotografia empleado", {}},
        {22, 8, "Imagen prediseñada", {}},
        {23, 2, "Fecha de Proceso", {}},
        {24, 4, "Nombre del Beneficiario (1-5)",
         {"Beneficiario 1", "Beneficiario 2", "Beneficiario 3", "Beneficiario 4", "Beneficiario 5", ""}},
        {27, 1, "Nombre de Empleado", {}},
        {28, 1, "Apellido Paterno Empleado", {}},
        {29, 1, "Apellido Materno Empleado", {}},
        {98, 9, "Comentario", {}},
        {18, 4, "Disponibles Cat. empleados (1-5)",
         {"Disponible 1", "Disponible 2", "Disponible 3", "Disponible 4", "Disponible 5"}},
        {25, 4, "Número de tarjeta Cat. Empleados", {"Sin Formato", "Formato de Codigo de Barras *###*"}},
        {42, 1, "Calle y número (Trab./Emp)", {}},
        {41, 1, "Población (Trab./Emp)", {}},
        {43, 1, "Colonia (Trab./Emp)", {}},
        {44, 1, "Codigo Postal (Trab./Emp)", {}},
        {45, 4, "Municipio/Edo. (Trab./Emp)", {"Municipio 1 ", "Estado 2"}},
        {39, 2, "Fecha de antigüedad < Alta", {}},
    };
    QList<Variable> t;
    for (int i = 0; i < filas.size(); ++i) {
        QString etiqueta = QString::fromUtf8(filas[i].etiqueta);
        // The first 23 labels are padded for the designer's list; the later ones were added unpadded.
        if (i < 23) etiqueta = etiqueta.leftJustified(29, QLatin1Char(' '));
        t.append(Variable{filas[i].codigo, filas[i].tipo, etiqueta, filas[i].opciones});
    }
    return t;
}

QString formatoCreTres(int v)
{
    // Adding 1000 supplies the leading zeros: 7 becomes 1007 and then "007". Only the last three
    // digits survive, so values must stay within 0 to 999.
    return QString::number(v + 1000).right(3);
}

QString formatoCreDecimal(double v)
{
    // Two decimals at most, without trailing zeros: 12.50 gives "12.5" and 3.00 gives "3". The
    // loop needs a point to go on, so the zeros of "100" are not removed.
    QString s = QString::number(std::round(v * 100.0) / 100.0, 'f', 2);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

bool formatoCreCarpetaValida(QString& carpeta)
{
    // The caller's variable is filled in with the data folder when it is empty, so after a true
    // result it can be used directly.
    if (carpeta.isEmpty()) carpeta = kv::dataFolder();
    return !carpeta.isEmpty();
}

// Line ends of files written elsewhere: CR LF, a lone LF or a lone CR each end one line.
QStringList formatoCreRenglones(const QByteArray& bytes)
{
    const QString texto = QString::fromLatin1(bytes);
    QStringList renglones;
    QString actual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            renglones.append(actual);
            actual.clear();
            // The LF of a CR LF pair is skipped here; otherwise each pair would add an empty line.
            // Real blank lines are kept: "a", CR LF, CR LF, "b" gives "a", "" and "b".
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            actual.append(c);
        }
    }
    // Text after the last line end still counts as a line, while a file that ends in a line end
    // gets no extra empty one.
    if (!actual.isEmpty()) renglones.append(actual);
    return renglones;
}

} // namespace

const QList<Variable>& variables()
{
    // Built on first use and kept until the program ends, so the pointers that variable() returns
    // into it stay valid.
    static const QList<Variable> t = formatoCreTabla();
    return t;
}

const Variable* variable(int codigo)
{
    for (const Variable& v : variables())
        if (v.codigo == codigo) return &v;
    return nullptr;
}

QString textoComando(int codigo)
{
    static const char* const textos[] = {"Fin de renglon", "Fin de pagina", "Letra normal", "Letra semicompacta",
                                         "Letra compacta", "Letra doble ancho", "Resaltado", "Subrayado",
                                         "Cancelar resaltado", "Cancelar subrayado", "Sextos", "Octavos",
                                         "Tipo de Fuente", "Reset Fuente"};
    // Keeps the index within the 14 texts: 100 is the first and 113 the last.
    if (codigo < 100 || codigo > 113) return {};
    return QString::fromUtf8(textos[codigo - 100]);
}

const QStringList& mascarasFecha()
{
    static const QStringList m = [] {
        QStringList l;
        const char* const textos[] = {"DD", "MM", "MMM", "MMMM", "AA", "AAAA", "DDMMAA", "DD/MM/AA", "DD/MM/AAAA",
                                      "DD de MMM de AAAA", "DD de MMMM de AAAA", "DD MMM AAAA", "Dia Alfabetico "};
        for (int i = 0; i < 13; ++i) {
            const QString t = QString::fromUtf8(textos[i]);
            // The first nine masks are filled to 10 characters, the length of "DD/MM/AAAA"; the
            // longer ones stay as written, including the trailing blank of the last.
            l.append(i < 9 ? t.leftJustified(10, QLatin1Char(' ')) : t);
        }
        return l;
    }();
    return m;
}

int tipoCaptura(int codigo)
{
    // Codes above 99 share one capture type without a table lookup; an unknown code up to 99 gives
    // -1.
    if (codigo > 99) return 5;
    const Variable* v = variable(codigo);
    return v ? v->tipo : -1;
}

QString nombreParametro(int codigo)
{
    if (codigo >= 1 && codigo <= 99) {
        const Variable* v = variable(codigo);
        return v ? v->etiqueta : QString();
    }
    // Codes below 1 also arrive here and give an empty name.
    return textoComando(codigo);
}

QStringList opcionesDe(int codigo)
{
    const Variable* v = variable(codigo);
    return v ? v->opciones : QStringList();
}

// Reads a leading integer and ignores what follows: "  12a" gives 12, "-3" gives -3, and a text
// without digits gives 0. The column readers rely on this for blank or short fields.
int valor(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    bool negativo = false;
    if (i < texto.size() && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+')))
        negativo = texto.at(i++) == QLatin1Char('-');
    long long v = 0;
    // isDigit also accepts digits of other scripts, so the limit of 128 keeps the subtraction of
    // '0' correct. Capping at 1000000000 on every step keeps the result within int however long
    // the text is.
    for (; i < texto.size() && texto.at(i).isDigit() && texto.at(i).unicode() < 128; ++i)
        v = std::min<long long>(v * 10 + (texto.at(i).unicode() - '0'), 1000000000LL);
    return int(negativo ? -v : v);
}

double valorDecimal(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    qsizetype fin = i;
    if (fin < texto.size() && (texto.at(fin) == QLatin1Char('-') || texto.at(fin) == QLatin1Char('+'))) ++fin;
    bool punto = false;
    for (; fin < texto.size(); ++fin) {
        const QChar c = texto.at(fin);
        if (c == QLatin1Char('.') && !punto) punto = true;
        else if (!(c.isDigit() && c.unicode() < 128)) break;
    }
    bool ok = false;
    const double v = texto.mid(i, fin - i).toDouble(&ok);
    // An empty field or a lone sign does not convert and counts as 0.
    return ok ? v : 0.0;
}

QString Colocacion::texto() const
{
    QString t = QStringLiteral("Arriba: ") + formatoCreDecimal(arriba) + QStringLiteral(", Izquierda:") +
                formatoCreDecimal(izquierda) + QStringLiteral(", Ancho: ") + formatoCreDecimal(ancho) +
                QStringLiteral(", Alto:") + formatoCreDecimal(alto);
    // The description is padded or cut to exactly 100 characters, which puts the distortion flag
    // at index 100 and the path from index 101 on, where lee looks for them.
    return t.leftJustified(100, QLatin1Char(' '), true) + (distorsion ? QLatin1Char('1') : QLatin1Char('0')) + ruta;
}

Colocacion Colocacion::lee(const QString& mascarilla)
{
    // Labels are searched only in the first 100 characters, so a path containing "Alto:" cannot be
    // taken for a measure. A missing label gives 0.
    const QString cabeza = mascarilla.left(100);
    auto toma = [&](const char* etiqueta) {
        const QString e = QString::fromLatin1(etiqueta);
        const qsizetype p = cabeza.indexOf(e);
        return p < 0 ? 0.0 : valorDecimal(cabeza.mid(p + e.size()));
    };
    Colocacion c;
    // The label is given without the blank that texto writes after it; valorDecimal skips that
    // blank, so both spellings read alike.
    c.arriba = toma("Arriba:");
    c.izquierda = toma("Izquierda:");
    c.ancho = toma("Ancho:");
    c.alto = toma("Alto:");
    c.distorsion = mascarilla.mid(100, 1) == QLatin1String("1");
    c.ruta = mascarilla.mid(101);
    return c;
}

QString Fuente::texto() const
{
    return QStringLiteral("Fuente: ") + nombre + QStringLiteral(",Tamaño: ") + QString::number(tamano) +
           (negrita ? QStringLiteral(",Negrita") : QStringLiteral(",Normal"));
}

Fuente Fuente::lee(const QString& mascarilla)
{
    Fuente f;
    // The search starts at index 6, the colon right after "Fuente". In "Fuente: Arial,Tamaño:
    // 12,Negrita" the name lies between that colon and the comma at index 13.
    const qsizetype dos = mascarilla.indexOf(QLatin1Char(':'), 6);
    const qsizetype coma = mascarilla.indexOf(QLatin1Char(','), 6);
    if (dos >= 0) f.nombre = mascarilla.mid(dos + 1, coma < 0 ? -1 : coma - dos - 1).trimmed();
    const qsizetype segundo = dos < 0 ? -1 : mascarilla.indexOf(QLatin1Char(':'), dos + 1);
    // The size is located by the second colon, not by its label; the three characters after it are
    // the blank and two digits, " 12" in the example above.
    if (segundo >= 0) f.tamano = valor(mascarilla.mid(segundo + 1, 3));
    f.negrita = mascarilla.contains(QLatin1String(",Negrita"));
    return f;
}

bool nombreValido(const QString& nombre)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty() || n.size() > 64) return false;
    // Dots and path separators are refused, so the name stays a single file name inside the
    // folder, and listaFormatos can cut at the first dot to get it back.
    for (const QChar c : n)
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')))
            return false;
    return true;
}

QString rutaFormato(const QString& nombre, const QString& carpeta)
{
    QString c = carpeta;
    // An empty path stands for a bad name or no folder; leeArchivo and escribeFormato both answer
    // it with NombreInvalido.
    if (!nombreValido(nombre) || !formatoCreCarpetaValida(c)) return {};
    return QDir(c).filePath(nombre.trimmed() + QStringLiteral(".CRE"));
}

QStringList listaFormatos(const QString& carpeta)
{
    QString c = carpeta;
    if (!formatoCreCarpetaValida(c)) return {};
    QStringList nombres;
    for (const QString& f : QDir(c).entryList({QStringLiteral("*.CRE")}, QDir::Files, QDir::Name))
        nombres.append(f.section(QLatin1Char('.'), 0, 0));
    return nombres;
}

QString lineaOpciones(const Opciones& o)
{
    auto bit = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
    int recibos = o.recibosPagina == 0 ? 1 : o.recibosPagina;
    // A report keeps its count only from 4 up. With 3 receipts a report writes "00" and a
    // non-report "03"; a count of 0 on a non-report was already raised to 1 and writes "01".
    if (o.reporte && recibos < 4) recibos = 0; // empty: written "00"
    QString t;
    t += o.reporte ? QLatin1Char('1') : QLatin1Char('0');
    t += bit(o.confirmar);
    t += bit(o.octavos);
    t += bit(o.compacta);
    t += bit(o.copia);
    t += recibos == 0 ? QStringLiteral("00") : (QStringLiteral("00") + QString::number(recibos)).right(2);
    t += QStringLiteral("00000"); // "Tipo", "Cantidad" and "Copias" are disabled in the designer
    t += bit(o.horizontal);
    // These blanks fill indexes 13 to 19, so the description starts at index 20, where leeOpciones
    // takes it.
    t += QString(7, QLatin1Char(' '));
    t += o.descripcion.trimmed();
    return t;
}

Opciones leeOpciones(const QString& linea)
{
    Opciones o;
    o.reporte = valor(linea.mid(0, 1)) != 0;
    o.confirmar = valor(linea.mid(1, 1)) != 0;
    o.octavos = valor(linea.mid(2, 1)) == 1;
    o.compacta = valor(linea.mid(3, 1)) == 1;
    o.copia = valor(linea.mid(4, 1)) != 0;
    o.recibosPagina = valor(linea.mid(5, 2));
    o.horizontal = valor(linea.mid(12, 1)) == 1;
    // An older layout has no numbers: its description begins at column 11.
    if (linea.size() < 8 || linea.at(7) == QLatin1Char(' ')) {
        o.descripcion = linea.mid(10);
    } else {
        o.tipo = valor(linea.mid(7, 2));
        o.cantidad = valor(linea.mid(9, 1));
        o.copias = valor(linea.mid(10, 2));
        o.descripcion = linea.mid(20);
    }
    return o;
}

QString registro(const Linea& l)
{
    // For example, id 4, op 1, ini 10 and lon 30 give "004001010030", with the mask starting at
    // index 12.
    return formatoCreTres(l.id) + formatoCreTres(l.op) + formatoCreTres(l.ini) + formatoCreTres(l.lon) + l.mascarilla;
}

Linea leeRegistro(const QString& r)
{
    Linea l;
    l.id = valor(r.mid(0, 3));
    // The name is not stored in the file; it is looked up again from the code, up to any ">".
    l.identificacion = nombreParametro(l.id).section(QLatin1Char('>'), 0, 0);
    // Negative numbers are raised to 0, as formatoCreTres could not write them back. A blank line
    // reads as id 0, which bytesFormato leaves out.
    l.op = std::max(0, valor(r.mid(3, 3)));
    l.ini = std::max(0, valor(r.mid(6, 3)));
    l.lon = std::max(0, valor(r.mid(9, 3)));
    l.mascarilla = r.mid(12);
    return l;
}

// Builds the whole file in memory. f is not const because line ends with a length of 0 are set to
// 1 in the caller's own list.
QByteArray bytesFormato(Formato& f)
{
    static const QString imagen = QStringLiteral("Imagen prediseñada");
    QString t = QString::fromLatin1(kEncabezado) + QStringLiteral("\r\n") + lineaOpciones(f.opciones) + QStringLiteral("\r\n");
    int llevados = 0;
    for (qsizetype i = 0; i < f.lineas.size(); ++i) {
        Linea& l = f.lineas[i];
        if (l.id < 1) continue;
        if (l.id == 100) {
            if (l.lon == 0) l.lon = 1;
            // Consecutive line ends are written as one record whose length is the sum. Lengths 1,
            // 0 and 2 carry 1, then 2, and the last is written with 2 + 2 = 4, using its own op,
            // ini and mask. The carry is then cleared for the next run.
            if (i + 1 < f.lineas.size() && f.lineas[i + 1].id == 100) {
                llevados += l.lon;
                continue;
            }
            Linea junta = l;
            junta.lon += llevados;
            llevados = 0;
            // The table label of code 22 is padded, hence the trim. A line just read from a file
            // carries that label, so it takes the last branch and keeps the path already in its
            // mask.
            t += registro(junta) + QStringLiteral("\r\n");
        } else if (l.id == 22 && l.identificacion.trimmed() != imagen) {
            // The picture dialog leaves "Imagen: " and the path in the identification.
            t += registro(l).left(113) + l.identificacion.mid(8) + QStringLiteral("\r\n");
        } else {
            t += registro(l) + QStringLiteral("\r\n");
        }
    }
    return t.toLatin1();
}

Lectura leeArchivo(const QString& ruta, Formato& f, int limite)
{
    // Clearing f first means that a failed read leaves an empty format, not the previous one.
    f = Formato{};
    if (ruta.isEmpty()) return Lectura::NombreInvalido;
    if (!QFileInfo(ruta).isFile()) return Lectura::NoExiste;
    QFile archivo(ruta);
    // The open is tried again for as long as ManejaError returns 4.
    while (!archivo.open(QIODevice::ReadOnly)) {
        Globales::raiseErr(Globales::ErrClass::File, 75, archivo.errorString(), ruta);
        if (ManejaError(QStringLiteral("VAR_EDITOR"), QStringLiteral("GetFormato")) != 4) return Lectura::Error;
    }
    const QStringList renglones = formatoCreRenglones(archivo.readAll());
    if (renglones.isEmpty() || !renglones.first().startsWith(QLatin1String(".FORMATO ")))
        return Lectura::EncabezadoInvalido;
    // The header and the options line do not count towards the limit, and a limit of 0 or less
    // turns the check off. It comes before f is filled, so a rejected file loads nothing.
    if (limite > 0 && renglones.size() - 2 > limite) return Lectura::DemasiadasLineas;
    if (renglones.size() > 1) f.opciones = leeOpciones(renglones.at(1));
    for (qsizetype i = 2; i < renglones.size(); ++i) f.lineas.append(leeRegistro(renglones.at(i)));
    return Lectura::Ok;
}

Lectura leeFormato(const QString& nombre, Formato& f, const QString& carpeta)
{
    return leeArchivo(rutaFormato(nombre, carpeta), f);
}

Escritura escribeFormato(const QString& nombre, Formato& f, const QString& carpeta)
{
    const QString ruta = rutaFormato(nombre, carpeta);
    if (ruta.isEmpty()) return Escritura::NombreInvalido;
    bool conLineas = false;
    for (const Linea& l : f.lineas) conLineas = conLineas || l.id >= 1;
    // Saving a format without usable lines deletes its file. The result is Eliminado even if there
    // was no file to begin with.
    if (!conLineas) {
        if (QFileInfo::exists(ruta) && !QFile::remove(ruta)) return Escritura::NoEliminado;
        return Escritura::Eliminado;
    }
    // Built once, outside the loop, so each retry writes the same bytes.
    const QByteArray bytes = bytesFormato(f);
    for (;;) {
        QFile archivo(ruta);
        // Success needs the open, the full byte count and the flush, because buffered data may
        // fail only when it reaches the disk. A retry opens a new QFile and truncates again, so it
        // starts from the first byte.
        if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && archivo.write(bytes) == bytes.size() &&
            archivo.flush())
            return Escritura::Escrito;
        Globales::raiseErr(Globales::ErrClass::File, 75, archivo.errorString(), ruta);
        if (ManejaError(QStringLiteral("VAR_EDITOR"), QStringLiteral("PutFormato")) != 4) return Escritura::Error;
    }
}

} // namespace kv::personnel::formato
