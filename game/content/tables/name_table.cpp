// The built-in names, one array per group, in database order.
#include "game/content/tables/name_table.h"

namespace {
// firstName, male, Yorevale: 68
const Ko::Char8 *const Group1[] = {
  "Afon", "Alun", "Andras", "Arwel", "Berwyn", "Bevan", "Bryn", "Cadoc", "Cadogan", "Caron",
  "Cefin", "Colwyn", "Delwyn", "Dewey", "Ellis", "Emrys", "Evan", "Folant", "Gareth", "Gerallt",
  "Gethin", "Griffith", "Grigor", "Gruffudd", "Guto", "Gwilym", "Gwynfor", "Haul", "Hefin",
  "Howell", "Iago", "Idwal", "Ifan", "Iolo", "Ivor", "Iwan", "Llewellyn", "Mabon", "Madog",
  "Maldwyn", "Maxen", "Meirion", "Merfyn", "Mervin", "Meurig", "Morgan", "Neirin", "Owain",
  "Paderau", "Padrig", "Parry", "Pryce", "Reece", "Rheinallt", "Rhisiart", "Roderick", "Sieffre",
  "Siorus", "Steffan", "Taffy", "Tegid", "Tomi", "Tomos", "Trefor", "Urien", "Vaughan", "Wynfor",
  "Yorath",
};

// firstName, male, Untermarch: 113
const Ko::Char8 *const Group2[] = {
  "Alban", "Alex", "Anslem", "Ansgar", "Armin", "Arnulf", "Agnarr", "Asgeirr", "Benno", "Bernd",
  "Bert", "Bertram", "Boris", "Burkhard", "Birgir", "Brandr", "Bjorn", "Bruno", "Carsten", "Conrad",
  "Cord", "Detlef", "Dieter", "Diethelm", "Dietmar", "Dagfinnr", "Dagr", "Egill", "Einarr",
  "Eberhard", "Egon", "Elias", "Eric", "Erwin", "Falk", "Ferdi", "Friedemann", "Finnr", "Frodi",
  "Gebhard", "Gerold", "Guido", "Guntram", "Gunnarr", "Geirr", "Hagen", "Harald", "Hartwig",
  "Helge", "Hendrik", "Heribert", "Hinrich", "Hugo", "Hakon", "Hjalmarr", "Hugleikr", "Ingi",
  "Ignatz", "Inge", "Ivo", "Jochen", "Justus", "Jarl", "Ketill", "Magni", "Kay", "Kolman",
  "Kunibert", "Lars", "Lennart", "Linus", "Luca", "Lutz", "Manu", "Marvin", "Merten", "Mose",
  "Niko", "Oddr", "Olaf", "Oswald", "Ottokar", "Pascal", "Petrus", "Rainer", "Reimund", "Reiner",
  "Rochus", "Rolf", "Roman", "Rudi", "Ragnar", "Runi", "Sindri", "Snorri", "Stigr", "Sepp",
  "Sieger", "Sieghard", "Simon", "Stigg", "Sverrir", "Thilo", "Torben", "Torsten", "Tryggvi",
  "Vigi", "Vragi", "Volker", "Walter", "Werner", "Wiebe", "Wulf",
};

// firstName, male, Sambria: 109
const Ko::Char8 *const Group3[] = {
  "Abbas", "Abdul", "Abu", "Abramo", "Adelardo", "Adriano", "Albino", "Aldo", "Alfonso", "Amadeo",
  "Andrea", "Anselmo", "Ardito", "Arsenio", "Adelardo", "Amal", "Anwar", "Bahadur", "Bilal",
  "Battista", "Benito", "Beppe", "Bonaventura", "Bruno", "Duha", "Carmine", "Celio", "Cesare",
  "Ciro", "Cosimo", "Cosma", "Danilo", "Davide", "Dionisio", "Donato", "Durante", "Ebrahim",
  "Edoardo", "Eliseo", "Emilio", "Enzo", "Ernesto", "Ettore", "Evaristo", "Fabio", "Farid", "Faruk",
  "Fedele", "Filippo", "Fiorino", "Flavio", "Fulvio", "Fuad", "Gamal", "Ghulam", "Gaspare",
  "Giacinto", "Gianni", "Glauco", "Hakim", "Hameed", "Idris", "Ivano", "Lazzaro", "Jabbar", "Karim",
  "Loreto", "Manuele", "Marino", "Massimo", "Melchiorre", "Malik", "Mirza", "Narciso", "Nestore",
  "Nunzio", "Omar", "Orfeo", "Orso", "Ovidio", "Pasquale", "Patrizio", "Peppe", "Pino", "Primo",
  "Rashid", "Quinto", "Raniero", "Raul", "Remo", "Rino", "Sabino", "Safi", "Salah", "Suhail",
  "Santo", "Sesto", "Silvano", "Tancredi", "Timoteo", "Tito", "Ulisse", "Valerio", "Walid", "Wahid",
  "Vico", "Vitale", "Vittorio", "Yusef",
};

// firstName, female, Yorevale: 59
const Ko::Char8 *const Group4[] = {
  "Aderyn", "Afanen", "Alis", "Anwen", "Bethan", "Betrys", "Blodwen", "Branwen", "Bronwen", "Bryn",
  "Cadi", "Caron", "Carys", "Catrin", "Ceri", "Cerys", "Crystin", "Delyth", "Dilwen", "Efa", "Eira",
  "Elain", "Eleri", "Eluned", "Enid", "Gladys", "Glenice", "Glenys", "Gwen", "Gwenda", "Gwendolyn",
  "Gweneth", "Gladys", "Gwyneira", "Hefina", "Lewella", "Lowri", "Luned", "Mabyn", "Mared", "Mari",
  "Megan", "Nerys", "Nesta", "Olwen", "Rhian", "Rhianon", "Rhosyn", "Seren", "Sian", "Siani",
  "Sioned", "Siwan", "Tegan", "Tegwen", "Tesni", "Tiwlip", "Winifred", "Wynne",
};

// firstName, female, Untermarch: 95
const Ko::Char8 *const Group5[] = {
  "Adelina", "Albina", "Alena", "Alida", "Anelie", "Anika", "Anne", "Annika", "Ariane", "Berta",
  "Bettina", "Brunhilde", "Carina", "Clara", "Cordula", "Dagmar", "Dietlinde", "Ebba", "Elke",
  "Else", "Elvira", "Esther", "Flora", "Freya", "Friede", "Gerda", "Gerlinde", "Gitta", "Gudrun",
  "Heida", "Helma", "Hilde", "Imka", "Inge", "Irmhild", "Isa", "Isolde", "Jana", "Jutta", "Karin",
  "Katrina", "Kiki", "Kinge", "Kriemhilde", "Kunigunde", "Liesel", "Liselotte", "Lydia", "Maike",
  "Mareike", "Margit", "Marita", "Marlis", "Mia", "Mirjam", "Nadine", "Nele", "Olga", "Petra",
  "Pia", "Priska", "Rebecca", "Regina", "Rike", "Rosa", "Sara", "Selma", "Sigi", "Sonja", "Sybille",
  "Tabea", "Thea", "Thekla", "Trudi", "Ulli", "Ursel", "Ute", "Valeria", "Vera", "Wibke", "Wilma",
  "Zenzi", "Asta", "Brynja", "Edda", "Frida", "Helga", "Inga", "Iduna", "Ragna", "Runa", "Sigrun",
  "Solveig", "Tofa", "Valdis",
};

// firstName, female, Sambria: 111
const Ko::Char8 *const Group6[] = {
  "Adele", "Alba", "Alda", "Alessa", "Amore", "Anna", "Armida", "Aisha", "Amal", "Bettina",
  "Basima", "Budur", "Dalal", "Caderina", "Carmen", "Cassandra", "Celeste", "Clara", "Delia",
  "Elena", "Elisa", "Elvira", "Ersilia", "Ester", "Eva", "Febe", "Filippa", "Fina", "Fiore",
  "Franca", "Farah", "Farida", "Fatima", "Gaia", "Gianna", "Gisella", "Gloria", "Ines", "Gamila",
  "Habiba", "Hana", "Hikmat", "Hosni", "Laura", "Lena", "Lidia", "Lisa", "Lucia", "Jamila", "Luna",
  "Karima", "Lamis", "Leyla", "Malaika", "Mona", "Mubina", "Munya", "Margherita", "Maria", "Marisa",
  "Maura", "Mirabella", "Nadia", "Natalia", "Nella", "Nina", "Nives", "Oria", "Orsola", "Naseem",
  "Nurul", "Palmira", "Pia", "Paula", "Priscilla", "Raisa", "Raja", "Rihanna", "Ruwa", "Rebecca",
  "Rina", "Rita", "Rosalia", "Rossa", "Rubina", "Safiya", "Salima", "Samar", "Samira", "Sanya",
  "Sara", "Shahrizad", "Shakira", "Suraya", "Salome", "Samuela", "Serena", "Silvana", "Sonia",
  "Stella", "Tiziana", "Tonina", "Tullia", "Valeria", "Viola", "Viviana", "Yasmine", "Zaida",
  "Zinat", "Zaira", "Zoe",
};

// surName, no gender, Yorevale: 76
const Ko::Char8 *const Group7[] = {
  "Balch", "Baughan", "Beavin", "Beddoe", "Bethel", "Binion", "Binner", "Blethen", "Brice",
  "Caddell", "Cadigan", "Carey", "Cattell", "Cornog", "Dewey", "Edris", "Esau", "Evan", "Flint",
  "Floyd", "Gaynor", "Gethin", "Glas", "Glines", "Gower", "Griffin", "Gwilliam", "Hargest",
  "Havard", "Hennion", "Hier", "Hovey", "Keelan", "Lace", "Maddy", "Mathias", "Merrick", "Mordecai",
  "More", "Morgan", "Morris", "Mostyn", "Mower", "Nanney", "Nevitt", "Onion", "Palin", "Pearce",
  "Pembroke", "Penry", "Pewitt", "Poovey", "Popkin", "Poyner", "Preece", "Prichett", "Probert",
  "Prosser", "Prothero", "Pryce", "Rease", "Rhoderick", "Rosser", "Scurlock", "Sealy", "Seff",
  "Shone", "Trahern", "Trevor", "Tudor", "Uren", "Urian", "Wathen", "Wren", "Wynn", "Yarwood",
};

// surName, no gender, Untermarch: 104
const Ko::Char8 *const Group8[] = {
  "Acker", "Adler", "Aleshire", "Althaus", "Amsel", "Andres", "Auer", "Bachmann", "Bader",
  "Bambach", "Becker", "Beitel", "Beier", "Blecher", "Borchard", "Braband", "Brauer", "Breiner",
  "Bretz", "Brose", "Cline", "Daube", "Dirksen", "Dittmar", "Dreher", "Dreyer", "Dunst", "Ebner",
  "Egger", "Esser", "Fabel", "Falkenrath", "Feld", "Flater", "Freud", "Fried", "Frost", "Gabler",
  "Gerber", "Giese", "Gorman", "Gottlieb", "Gross", "Haase", "Havener", "Herzog", "Hofer", "Holst",
  "Holzer", "Hummel", "Jaeger", "Janson", "Jung", "Kistler", "Kleid", "Knepp", "Koch", "Kraemer",
  "Krohn", "Kunker", "Lafrenz", "Langer", "Leitner", "Linden", "Loritz", "Martel", "Messer",
  "Metzger", "Nagel", "Nussbaum", "Oberst", "Oursler", "Pabst", "Papp", "Protz", "Rademaker",
  "Reiter", "Riese", "Rosenfeld", "Saller", "Scheer", "Schnulz", "Seeger", "Siegel", "Solberg",
  "Sommer", "Sonne", "Stenger", "Sturm", "Tifft", "Tollens", "Vogel", "Wagner", "Wedekind",
  "Winkler", "Amundsen", "Dahl", "Eriksen", "Hagebak", "Oliversen", "Raske", "Ruud", "Toov",
  "Strand",
};

// surName, no gender, Sambria: 102
const Ko::Char8 *const Group9[] = {
  "Carbone", "Casale", "Cavallo", "Cino", "Colombera", "Confortola", "Corti", "Costa", "Croce",
  "Damiani", "De Campo", "De Luca", "De Palma", "Di Pasqua", "Drago", "Donati", "Esposito",
  "El-Amin", "Evangelista", "Fabri", "Falco", "Farina", "Farro", "Ferrara", "Filippi", "Fiore",
  "Fontana", "Galla", "Ganzo", "Giaspari", "Giordano", "Grillo", "Grossi", "Guerra", "Hakim",
  "Idoni", "Innocenti", "Karim", "Laguardia", "Lamberti", "Lando", "Lazzari", "Leone", "Locatelli",
  "Maestri", "Magro", "Mancusa", "Mantovani", "Marino", "Mondadori", "Monte", "Mohammed", "Naldi",
  "Nani", "Nardo", "Natale", "Necchi", "Neri", "Nespola", "Nizzola", "Notariano", "Nagi", "Oberti",
  "Orsini", "Padovan", "Pagani", "Parodi", "Pastore", "Parrino", "Pavone", "Pesce", "Pietri",
  "Poggio", "Profeta", "Quattrocchi", "Quadir", "Raimondi", "Raneri", "Rinaldi", "Rotolo", "Russo",
  "Sala", "Salvai", "Sarti", "Savona", "Segreti", "Stabile", "Stilo", "Samara", "Sultan", "Tafani",
  "Tarzi", "Tivoli", "Trapani", "Trucco", "Ungaro", "Vacca", "Valenti", "Vestri", "Vigo", "Zaman",
  "Zeni",
};

}  // namespace

// The counts are typed by hand, because a row keeps only a pointer to its names and the array's
// length is lost. Adding one name to Group1 means raising 68 to 69 here; a count too low hides the
// last names, and one too high reads past the array. Rows run through three regions for male,
// female and surname, so surName of Sambria is at 3 * 2 + 2 = 8. Surname rows have a null gender,
// which must be tested before any string comparison. Names may repeat: "Gladys" fills 2 of
// Group4's 59 places, and "Bryn" is in both Group1 and Group4.
const NameTableGroup NameTable[] = {
    {"firstName", "male", "Yorevale", Group1, 68},
    {"firstName", "male", "Untermarch", Group2, 113},
    {"firstName", "male", "Sambria", Group3, 109},
    {"firstName", "female", "Yorevale", Group4, 59},
    {"firstName", "female", "Untermarch", Group5, 95},
    {"firstName", "female", "Sambria", Group6, 111},
    {"surName", nullptr, "Yorevale", Group7, 76},
    {"surName", nullptr, "Untermarch", Group8, 104},
    {"surName", nullptr, "Sambria", Group9, 102},
};

// This counts the groups, 9 here, and not the names, which add up to 837 over the rows' own
// counts. Walking through all names therefore takes two loops, the outer one up to this value and
// the inner one up to the current row's count. It follows by itself when a row is added above,
// unlike the counts inside the rows. The GroupN arrays are local to this source file, so a new
// array stays out of reach of other code until a row here points to it.
const Ko::Int NameTableGroups = Ko::Int(sizeof(NameTable) / sizeof(NameTable[0]));
