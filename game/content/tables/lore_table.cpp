// The built-in gossips, told in Polish by the people of the world.
#include "game/content/tables/lore_table.h"

// Adjacent literals are joined with nothing between them, so each piece that continues must end in
// its own space: "akt własności z " and "pieczęcią" become "akt własności z pieczęcią". The u
// prefix makes the texts UTF-16, while keys and categories are narrow strings. The picture number
// goes with the first word of the category: 1 for lore, 2 for rockburry, 3 for opinion, 4 for
// economy. A category can hold two words split by " , ", as in "opinion , waiting", so comparing
// the whole string with "opinion" misses it. Key numbers are not indexes: "lore010" follows
// "lore006" and sits at index 6.
const LoreRow LoreTable[] = {
    {"lore001", "lore", 1,
     u"Moja mała Hanka znów śniła o rzeczach, które potem naprawdę się wydarzyły. Sąsiedzi szepczą, że to dar, "
     u"ale ja wiem, co to znaczy. Jasnowidze z akademii objeżdżają wsie i zabierają takie dzieci do swoich wież. "
     u"Mówią, że to zaszczyt, ale żadne z nich nie wraca do domu. Nie oddam im jej, choćbym musiał uciekać za góry."},
    {"lore002", "lore", 1,
     u"Handluję żelazem od dwudziestu lat i jeszcze nie widziałem takiego zamówienia. Kowale zza granicy skupują "
     u"każdą sztabę, jaką mam, i płacą bez targowania się. Jeden z ich czeladników wygadał się po trzecim kuflu: "
     u"budują machinę wojenną z żelaza i pary, wielką jak młyn. Jeśli to prawda, niech bogowie mają nas w opiece."},
    {"lore003", "lore", 1,
     u"Jak usłyszysz na targu kukanie kukułki, trzymaj rękę na sakiewce. Żadna prawdziwa kukułka nie siada między "
     u"straganami. To znak gildii kieszonkowców: jeden kuka, drugi zagaduje, a trzeci już ucieka z twoim srebrem."},
    {"lore004", "lore", 1,
     u"Mój syn co wieczór chce nowej opowieści o błędnych rycerzach. Wymyśliłem mu już rycerza, który pokonał "
     u"smoka drewnianą łyżką, i takiego, który uratował księżniczkę z wieży z pierników. Skończyły mi się pomysły, "
     u"więc przychodzę tu posłuchać, co gadają podróżni. Jutro opowiem mu o rycerzu, który zgubił konia w karczmie."},
    {"lore005", "lore", 1,
     u"Słyszeliście o kupcu Albrechcie? Kupił ziemię po drugiej stronie gór, nie ruszając się z miasta. Wysłał "
     u"sakwę złota gryfem pocztowym o świcie, a przed zachodem słońca ten sam gryf przyniósł mu akt własności z "
     u"pieczęcią. Jeszcze tego samego dnia sprzedał połowę tej ziemi z zyskiem. Powiadam wam, kto ma gryfa, ten ma "
     u"świat w garści, a my wciąż jeździmy wozami."},
    {"lore006", "lore", 1,
     u"Mój stryjeczny dziadek był najbogatszym człowiekiem w okolicy. Pewnego dnia oddał cały majątek zakonowi i "
     u"zamieszkał w ich pustelni na skale. Rodzina wciąż nie może mu tego wybaczyć, a on podobno nigdy nie był "
     u"szczęśliwszy."},
    {"lore010", "lore", 1,
     u"Widziałem dwóch obcych, którzy długo przyglądali się twojej spiżarni. Nie podobali mi się. Na twoim miejscu "
     u"nająłbym strażnika, zanim coś zniknie."},
    {"lore011", "lore", 1,
     u"Nie jedź przez Czarny Las po zmroku. Banda rabusiów napada tam na każdego, kto się nawinie, czy to kupiec, "
     u"czy pielgrzym. Zabierają wszystko, nawet buty, a straż boi się tam zaglądać."},
    {"lore012", "lore", 1,
     u"Na morzu znów niespokojnie. Piraci pływający pod obcą banderą łupią nasze statki kupieckie jeden po drugim. "
     u"Mówi się, że płaci im sam dwór sąsiedniego królestwa, żeby zdusić nasz handel."},
    {"rockburry001", "rockburry", 2,
     u"Ten Rockburry wkupił się na dworze i dostał wyłączne prawo handlu winem na całym targu. Teraz sprzedaje "
     u"kwaśne wino po cenie miodu, a nikt nie może mu zabronić."},
    {"rockburry002", "rockburry", 2,
     u"Byłem w winnicy Rockburry'ego. Krzewy zarośnięte chwastami, beczki spróchniałe, a w piwnicy szczury większe "
     u"od kotów. Robotnicy nie widzieli zapłaty od miesięcy. Nic dziwnego, że jego wino smakuje jak ocet z błotem."},
    {"rockburry003", "rockburry", 2,
     u"Rockburry znów wyprawiał ucztę do białego rana. Podobno sprowadził tancerki z trzech krain, a goście pili z "
     u"jego piwnic, aż zasnęli pod stołami. Całe miasto o tym plotkuje, a on nazajutrz podniósł ceny wina."},
    {"rockburry004", "rockburry", 2,
     u"Znów czekam na dostawę wina od Rockburry'ego. Trzeci tydzień spóźnienia, a goście pytają, czemu nie ma czym "
     u"się napić. Mam tego dość. Od następnego miesiąca kupuję piwo od miejscowych piwowarów."},
    {"tavern_noBath", "opinion , no_bath", 3,
     u"Po całym dniu w siodle zapłaciłbym każde pieniądze za gorącą kąpiel. Szkoda, że tu nie ma balii."},
    {"tavern_noSweet", "opinion , no_Sweet", 3,
     u"Przejrzałem całą kartę i nie znalazłem nic słodkiego. Gdzie są placki, gdzie są ciastka?"},
    {"tavern_waitingToLong1", "opinion , waiting", 3,
     u"Zamówiłem gulasz jeszcze przed południem, a dostałem go, gdy zaczęło się ściemniać. Pół dnia na jedną miskę!"},
    {"tavern_waitingToLong2", "opinion , waiting", 3, u"Wołam i wołam, a nikt z obsługi nawet nie spojrzy w moją stronę."},
    {"tavern_staff1", "opinion , staff", 3, u"Obsługa w tej karczmie jest po prostu marna."},
    {"tavern_staff2", "opinion , staff", 3, u"Ci słudzy nic nie umieją. Obsługa tu jest fatalna."},
    {"tavern_staff3", "opinion , staff", 3, u"Taka obsługa to prawdziwy skandal!"},
    {"economy_01", "economy", 4, u"Lasy płoną od tygodni. Tania dziczyzna wkrótce się skończy."},
    {"economy_02", "economy", 4, u"Od miesiąca nie spadła kropla deszczu. Plony będą w tym roku marne."},
    {"economy_03", "economy", 4,
     u"Pszczoły w całej dolinie wymarły. Miód wkrótce będzie kosztował dwa razy tyle co teraz."},
    {"economy_04", "economy", 4, u"Statek z ładunkiem kadzidła zatonął u wybrzeży. Ceny pójdą w górę."},
    {"economy_05", "economy", 4,
     u"Zamorscy kupcy wykupili całe miejscowe wino. W piwnicach zostały tylko puste beczki."},
    {"economy_06", "economy", 4, u"Nareszcie ktoś wziął się za bimbrowników. Straż ich pilnuje."},
    {"economy_07", "economy", 4,
     u"Wszyscy chcą teraz truskawek. Jak tak dalej pójdzie, nie zostanie ani jedna na konfitury."},
};
// The quotient is the number of rows, 27 here: nine lore, four rockburry, seven opinion and seven
// economy. Long texts do not affect it, because a row holds only pointers and a number, and
// however many literals make up one text, they fill a single field. The division yields an
// unsigned size, which the cast turns into the signed Ko::Int that the header declares. No closing
// row marks the end, so a loop has to stop at this count.
const Ko::Int LoreTableCount = Ko::Int(sizeof(LoreTable) / sizeof(LoreTable[0]));
