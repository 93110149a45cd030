#!/usr/bin/env python3
"""Builds the seed data stored in the program.

Writes, under db/seed/:

* badania.json.gz.b64      - the two test catalogues (Polish and English) as
                             gzip-compressed UTF-8 JSON, base64 in 76-column lines;
* default_preparaty.inc    - the default preparation names as C++ initialisers
                             for DEFAULT_PREPARATY.

The output is fully deterministic: no randomness, gzip with mtime 0.  Both
catalogues are grown as one tree from the bilingual vocabulary outline below,
so that they branch alike; deep levels are filled with subdivisions of the
kind each family of items is qualified by (side, part, tissue, state and
degree for anatomy; intensity, period, relation for emotions; potency and
dosing for allergens, toxins, remedies, supplements and microbes), so that
every level holds exactly the number of items the program's tests rely on.
A subdivision's label names its item and every qualifier above it, so that
it keeps its meaning when it stands alone in a finding.

Usage:  python3 tools/gen_catalogue.py [--out DIR]
        python3 tools/gen_catalogue.py --check FILE
            checks stored seed data (shape and quality); exit status 1 when
            a check fails
"""

import base64
import gzip
import json
import os
import re
import sys

# ---------------------------------------------------------------------------
# Shape of the shipped catalogues
# ---------------------------------------------------------------------------

SHAPE = {
    "pl": {
        "table": "lista_badan_polski",
        "file_name": "lista_badan_polski.json",
        "roots": [
            ("ALERGENY", 4), ("ANATOMIA LATIN", 14), ("ANATOMIA PL ", 24),
            ("EMOCJE ", 5), ("TOKSYNY", 5), ("OGOLNE", 4),
            ("SUBSTANCJE BIOCHEMICZNE", 7), ("SZCZEPIONKI", 28),
            ("PREPARATY", 4), ("STRUKTURY KOMORKOWE", 10),
            ("OGNISKA ZAKAŹNE ", 5),
        ],
        "levels": [11, 110, 2693, 1626, 1595, 1619, 1880, 929, 525],
        "leaves": 9752,
    },
    "en": {
        "table": "lista_badan_english",
        "file_name": "lista_badan_english.json",
        "roots": [
            ("ALERGENS", 4), ("ANATOMIA LATIN", 14), ("ANATOMY ENG", 24),
            ("EMOTIONS", 5), ("TOXINS", 5), ("GENERAL", 4),
            ("BIOCHEMICAL SUBSTANCES", 7), ("VACCINATIONS", 1),
            ("SUPPLEMENTS", 4), ("CELLULAR STRUCTURES", 10),
            ("INFECTIOUS FOCI", 5),
        ],
        "levels": [11, 83, 2712, 1613, 1564, 1688, 1871, 929, 525],
        "leaves": 9761,
    },
}

LARGEST_LEVEL = 1803          # children of the homeopathic remedies item
MAX_LABEL = 120
LABELS_ENDING_BLANK = 18471   # over both catalogues
LABELS_BEGINNING_BLANK = 9    # over both catalogues

# How many items of each level of the Polish catalogue have children of
# their own (root level first).  Their sum is the number of items that are
# not leaves; the English catalogue follows from the shared tree.
PARENTS = {
    "pl": [11, 86, 230, 270, 215, 210, 130, 84],
}

# ---------------------------------------------------------------------------
# Vocabulary outline
#
# One item a line, two blanks of indentation per level.  "Polish | English",
# or a single text used in both catalogues (Latin names).  Marks in front of
# the text:  !  kept whatever the fill does   #  never subdivided
#            [pl] / [en]  in one catalogue only
#            [en-group]   an English grouping item; in Polish its children
#                         stand directly under its parent
# A leading "␣" stands for a blank that belongs to the label.
# At the end:  @family  the subdivisions used below this item
#              => generator  children made by a function below
# ---------------------------------------------------------------------------

OUTLINE = r"""
ALERGENY | ALERGENS @allergen
  Pyłki roślin | Plant pollens
    Drzewa | Trees
      Brzoza brodawkowata | Silver birch
        Bet v 1
        Bet v 2
        Bet v 4
      ! ␣Brzoza omszona | ␣Downy birch
      Olsza czarna | Black alder
        Aln g 1
      ! Leszczyna pospolita | Common hazel
        ! # Pyłek | Pollen
        ! # pyłek | pollen
        Cor a 1
        Kotki męskie | Male catkins
      Buk zwyczajny | European beech
      Dąb szypułkowy | English oak
      Grab pospolity | Hornbeam
      Jesion wyniosły | European ash
        Fra e 1
      Klon zwyczajny | Norway maple
      Lipa drobnolistna | Small-leaved lime
      Topola czarna | Black poplar
      Wierzba iwa | Goat willow
      Wiąz szypułkowy | European white elm
      Platan klonolistny | London plane
      Kasztanowiec zwyczajny | Horse chestnut
      Sosna zwyczajna | Scots pine
      Świerk pospolity | Norway spruce
      Modrzew europejski | European larch
      Cis pospolity | Common yew
      Cyprys wiecznie zielony | Italian cypress
      Oliwka europejska | Olive tree
        Ole e 1
      Robinia akacjowa | Black locust
      Jałowiec pospolity | Common juniper
      Morwa biała | White mulberry
      Orzech włoski (pyłek) | Walnut (pollen)
    Trawy | Grasses
      Tymotka łąkowa | Timothy grass
        Phl p 1
        Phl p 5
        Phl p 7
        Phl p 12
      Kupkówka pospolita | Cocksfoot
      Życica trwała | Perennial ryegrass
      Wiechlina łąkowa | Kentucky bluegrass
      Kostrzewa łąkowa | Meadow fescue
      Stokłosa bezostna | Smooth brome
      Mozga trzcinowata | Reed canary grass
      Trzcina pospolita | Common reed
      Perz właściwy | Couch grass
      Kłosówka wełnista | Yorkshire fog
      Tomka wonna | Sweet vernal grass
      Wyczyniec łąkowy | Meadow foxtail
      Rajgras wyniosły | False oat-grass
      Mietlica pospolita | Common bent
      Palusznik | Bermuda grass
      Sorgo alepskie | Johnson grass
      ! # Źdźbło trawy | Grass stem
      ! Zespół traw łąkowych | Meadow grass mix
      ! zbiorcza mieszanka pyłków traw | mixed grass pollens
    Chwasty i zioła | Weeds and herbs
      Bylica pospolita | Mugwort
        Art v 1
        Art v 3
      Ambrozja bylicolistna | Common ragweed
        Amb a 1
      Babka lancetowata | Ribwort plantain
        Pla l 1
      Pokrzywa zwyczajna | Stinging nettle
      Komosa biała | Fat hen
      Szczaw zwyczajny | Common sorrel
      Parietaria lekarska | Pellitory-of-the-wall
      Mniszek lekarski | Dandelion
      Nawłoć kanadyjska | Canada goldenrod
      Rzepak | Oilseed rape
      Słonecznik zwyczajny | Common sunflower
      Rumianek pospolity | Chamomile
      Szarłat szorstki | Redroot pigweed
      Wrotycz pospolity | Tansy
      Stokrotka pospolita | Daisy
      Jaskier ostry | Meadow buttercup
      Babka zwyczajna | Greater plantain
      Krwawnik pospolity | Yarrow
    Zboża (pyłek) | Cereals (pollen)
      Żyto | Rye
        Sec c 1
      Pszenica | Wheat
      Jęczmień | Barley
      Owies | Oats
      Kukurydza | Maize
      Ryż | Rice
  Alergeny pokarmowe | Food allergens
    Mleko i przetwory mleczne | Milk and dairy products
      Mleko krowie | Cow's milk
        Bos d 4 (alfa-laktoalbumina) | Bos d 4 (alpha-lactalbumin)
        Bos d 5 (beta-laktoglobulina) | Bos d 5 (beta-lactoglobulin)
        Bos d 6 (albumina surowicy) | Bos d 6 (serum albumin)
        Bos d 8 (kazeina) | Bos d 8 (casein)
        Mleko krowie – surowe | Cow's milk – raw
        Mleko krowie – pasteryzowane | Cow's milk – pasteurised
        Mleko krowie – UHT | Cow's milk – UHT
        Mleko krowie – w proszku | Cow's milk – powdered
      Mleko kozie | Goat's milk
      Mleko owcze | Sheep's milk
      Mleko klaczy | Mare's milk
      Laktoza | Lactose
      Ser żółty | Hard cheese
      Ser pleśniowy | Blue cheese
      Twaróg | Cottage cheese
      Jogurt naturalny | Natural yoghurt
      Masło | Butter
      Śmietana | Cream
      Kefir | Kefir
      Serwatka | Whey
    Jaja | Eggs
      Jajo kurze – białko | Hen's egg – white
        Gal d 1 (owomukoid) | Gal d 1 (ovomucoid)
        Gal d 2 (owoalbumina) | Gal d 2 (ovalbumin)
        Gal d 3 (owotransferyna) | Gal d 3 (ovotransferrin)
        Gal d 4 (lizozym) | Gal d 4 (lysozyme)
      Jajo kurze – żółtko | Hen's egg – yolk
        Gal d 5 (alfa-liwetyna) | Gal d 5 (alpha-livetin)
      Jajo przepiórcze | Quail egg
      Jajo kacze | Duck egg
      Jajo gęsie | Goose egg
    Mięso | Meat
      Wieprzowina | Pork
      Wołowina | Beef
      Cielęcina | Veal
      Baranina | Lamb
      Kurczak | Chicken
      Indyk | Turkey
      Kaczka | Duck
      Gęś | Goose
      Królik | Rabbit
      Sarnina | Venison
      Konina | Horse meat
      Alfa-gal (galaktoza-alfa-1,3-galaktoza) | Alpha-gal (galactose-alpha-1,3-galactose)
    Ryby | Fish
      Dorsz | Cod
        Gad c 1 (parwalbumina) | Gad c 1 (parvalbumin)
      Łosoś | Salmon
      Śledź | Herring
      Makrela | Mackerel
      Tuńczyk | Tuna
      Pstrąg | Trout
      Karp | Carp
      Mintaj | Alaska pollock
      Sardynka | Sardine
      Halibut | Halibut
      Sandacz | Zander
      Szczupak | Pike
      Flądra | Flounder
      Węgorz | Eel
      Sola | Sole
    Owoce morza | Seafood
      Krewetka | Shrimp
        Pen a 1 (tropomiozyna) | Pen a 1 (tropomyosin)
      Krab | Crab
      Homar | Lobster
      Małż jadalny | Blue mussel
      Ostryga | Oyster
      Kałamarnica | Squid
      Ośmiornica | Octopus
      Przegrzebek | Scallop
      Langusta | Spiny lobster
      Ślimak winniczek | Edible snail
    Zboża i gluten | Cereals and gluten
      Pszenica | Wheat
        Gliadyna | Gliadin
        Omega-5-gliadyna | Omega-5 gliadin
        Glutenina | Glutenin
        Tri a 14 (LTP)
      Gluten | Gluten
      Żyto | Rye
      Jęczmień | Barley
      Owies | Oats
      Orkisz | Spelt
      Ryż | Rice
      Kukurydza | Maize
      Gryka | Buckwheat
      Proso | Millet
      Amarantus | Amaranth
      Komosa ryżowa | Quinoa
      Teff | Teff
    Warzywa | Vegetables
      Marchew | Carrot
      Seler korzeniowy | Celeriac
        Api g 1
      Seler naciowy | Celery
      Pietruszka | Parsley
      Pomidor | Tomato
      Papryka | Bell pepper
      Ogórek | Cucumber
      Ziemniak | Potato
      Bakłażan | Aubergine
      Cebula | Onion
      Czosnek | Garlic
      Por | Leek
      Kapusta biała | White cabbage
      Brokuł | Broccoli
      Kalafior | Cauliflower
      Szpinak | Spinach
      Sałata | Lettuce
      Burak ćwikłowy | Beetroot
      Cukinia | Courgette
      Dynia | Pumpkin
      Rzodkiewka | Radish
      Kalarepa | Kohlrabi
      Brukselka | Brussels sprouts
      Szparagi | Asparagus
    Rośliny strączkowe | Legumes
      Soja | Soya
        Gly m 4
        Gly m 5
        Gly m 6
      Orzeszek ziemny | Peanut
        Ara h 1
        Ara h 2
        Ara h 3
        Ara h 6
        Ara h 8
        Ara h 9
      Groch | Pea
      Fasola | Bean
      Soczewica | Lentil
      Ciecierzyca | Chickpea
      Łubin | Lupin
      Bób | Broad bean
    Owoce | Fruit
      Jabłko | Apple
        Mal d 1
        Mal d 3
      Gruszka | Pear
      Śliwka | Plum
      Wiśnia | Sour cherry
      Czereśnia | Sweet cherry
      Brzoskwinia | Peach
        Pru p 3 (LTP)
      Morela | Apricot
      Truskawka | Strawberry
      Malina | Raspberry
      Borówka amerykańska | Blueberry
      Porzeczka czarna | Blackcurrant
      Agrest | Gooseberry
      Winogrona | Grapes
      Banan | Banana
      Pomarańcza | Orange
      Cytryna | Lemon
      Grejpfrut | Grapefruit
      Mandarynka | Mandarin
      Kiwi | Kiwi fruit
        Act d 1
      Ananas | Pineapple
      Mango | Mango
      Melon | Melon
      Arbuz | Watermelon
      Awokado | Avocado
      Figa | Fig
      Daktyl | Date
    Orzechy i nasiona | Nuts and seeds
      Orzech laskowy | Hazelnut
        Cor a 8 (LTP)
        Cor a 9
        Cor a 14
      Orzech włoski | Walnut
        Jug r 1
      Migdał | Almond
      Orzech nerkowca | Cashew
      Pistacja | Pistachio
      Orzech brazylijski | Brazil nut
      Orzech pekan | Pecan
      Orzech makadamia | Macadamia
      Sezam | Sesame
      Nasiona słonecznika | Sunflower seeds
      Pestki dyni | Pumpkin seeds
      Siemię lniane | Linseed
      Mak | Poppy seed
      Gorczyca | Mustard seed
      Nasiona chia | Chia seeds
    Przyprawy | Spices
      Pieprz czarny | Black pepper
      Papryka słodka | Paprika
      Chili | Chilli
      Cynamon | Cinnamon
      Goździki | Cloves
      Kminek | Caraway
      Kolendra | Coriander
      Anyż | Anise
      Imbir | Ginger
      Kurkuma | Turmeric
      Gałka muszkatołowa | Nutmeg
      Wanilia | Vanilla
      Bazylia | Basil
      Oregano | Oregano
      Tymianek | Thyme
      Majeranek | Marjoram
      Koper | Dill
      Lubczyk | Lovage
    Napoje i używki | Beverages and stimulants
      Kawa | Coffee
      Herbata czarna | Black tea
      Herbata zielona | Green tea
      Kakao | Cocoa
      Czekolada | Chocolate
      Wino czerwone | Red wine
      Wino białe | White wine
      Piwo | Beer
      Drożdże piekarskie | Baker's yeast
      Drożdże piwne | Brewer's yeast
      Miód | Honey
      Chmiel | Hops
    Dodatki do żywności | Food additives
      E102 Tartrazyna | E102 Tartrazine
      E110 Żółcień pomarańczowa FCF | E110 Sunset yellow FCF
      E124 Czerwień koszenilowa A | E124 Ponceau 4R
      E129 Czerwień Allura AC | E129 Allura red AC
      E210 Kwas benzoesowy | E210 Benzoic acid
      E211 Benzoesan sodu | E211 Sodium benzoate
      E220 Dwutlenek siarki | E220 Sulphur dioxide
      E250 Azotyn sodu | E250 Sodium nitrite
      E320 Butylohydroksyanizol | E320 Butylated hydroxyanisole
      E321 Butylohydroksytoluen | E321 Butylated hydroxytoluene
      E407 Karagen | E407 Carrageenan
      E466 Karboksymetyloceluloza | E466 Carboxymethylcellulose
      E621 Glutaminian sodu | E621 Monosodium glutamate
      E951 Aspartam | E951 Aspartame
      E955 Sukraloza | E955 Sucralose
  Pleśnie, roztocza i owady | Moulds, mites and insects
    Pleśnie | Moulds
      Alternaria alternata
        Alt a 1
      Cladosporium herbarum
      Aspergillus fumigatus
      Aspergillus niger
      Penicillium notatum
      Penicillium chrysogenum
      Mucor racemosus
      Rhizopus nigricans
      Botrytis cinerea
      Fusarium culmorum
      Stachybotrys chartarum
      Aureobasidium pullulans
      Epicoccum nigrum
      Curvularia lunata
      Chaetomium globosum
    Roztocza kurzu domowego | House dust mites
      Dermatophagoides pteronyssinus
        Der p 1
        Der p 2
        Der p 10
        Der p 23
      Dermatophagoides farinae
        Der f 1
        Der f 2
      Euroglyphus maynei
      Blomia tropicalis
    Roztocza magazynowe | Storage mites
      Acarus siro
      Lepidoglyphus destructor
      Tyrophagus putrescentiae
      Glycyphagus domesticus
    Kurz i owady | Dust and insects
      ! ␣Kurz domowy | ␣House dust
      Karaluch prusak | German cockroach
      Karaluch wschodni | Oriental cockroach
      Jad pszczoły miodnej | Honey bee venom
        Api m 1 (fosfolipaza A2) | Api m 1 (phospholipase A2)
        Api m 10
      Jad osy | Wasp venom
        Ves v 1
        Ves v 5
      Jad szerszenia | Hornet venom
      Komar | Mosquito
      Mól odzieżowy | Clothes moth
      Rybik cukrowy | Silverfish
      Ochotkowate | Non-biting midges
  Naskórki i sierść zwierząt | Animal epithelia and dander
    Zwierzęta domowe | Pets
      Kot | Cat
        Fel d 1
        Fel d 2
        Fel d 4
        Fel d 7
      Pies | Dog
        Can f 1
        Can f 2
        Can f 3
        Can f 5
        Can f 6
      Chomik | Hamster
      Świnka morska | Guinea pig
      Królik | Rabbit
      Szczur | Rat
      Mysz | Mouse
      Fretka | Ferret
      Szynszyla | Chinchilla
    Zwierzęta gospodarskie | Farm animals
      Koń | Horse
        Equ c 1
      Krowa | Cow
      Świnia | Pig
      Owca | Sheep
      Koza | Goat
      Osioł | Donkey
    Ptaki | Birds
      Pierze kurze | Chicken feathers
      Pierze gęsie | Goose feathers
      Pierze kacze | Duck feathers
      Papużka falista | Budgerigar
      Kanarek | Canary
      Gołąb | Pigeon
      Papuga żako | Grey parrot
ANATOMIA LATIN @latin
  Systema skeletale
    Cranium
      Os frontale
      Os parietale
      Os occipitale
      Os temporale
        Pars petrosa
        Pars squamosa
        Processus mastoideus
      Os sphenoidale
        Sella turcica
        Ala major
        Ala minor
      Os ethmoidale
      Maxilla
      Mandibula
        Corpus mandibulae
        Ramus mandibulae
        Processus condylaris
      Os zygomaticum
      Os nasale
      Os lacrimale
      Os palatinum
      Vomer
      Concha nasalis inferior
      Os hyoideum
    Columna vertebralis
      Vertebrae cervicales
        Atlas
        Axis
        Vertebra cervicalis III
        Vertebra cervicalis IV
        Vertebra cervicalis V
        Vertebra cervicalis VI
        Vertebra prominens
      Vertebrae thoracicae
        Vertebra thoracica I
        Vertebra thoracica II
        Vertebra thoracica III
        Vertebra thoracica IV
        Vertebra thoracica V
        Vertebra thoracica VI
        Vertebra thoracica VII
        Vertebra thoracica VIII
        Vertebra thoracica IX
        Vertebra thoracica X
        Vertebra thoracica XI
        Vertebra thoracica XII
      Vertebrae lumbales
        Vertebra lumbalis I
        Vertebra lumbalis II
        Vertebra lumbalis III
        Vertebra lumbalis IV
        Vertebra lumbalis V
      Os sacrum
      Os coccygis
    Thorax
      Sternum
        Manubrium sterni
        Corpus sterni
        Processus xiphoideus
      Costae verae
      Costae spuriae
      Costae fluctuantes
    Cingulum membri superioris
      Clavicula
      Scapula
        Acromion
        Processus coracoideus
        Spina scapulae
    Skeleton membri superioris liberi
      Humerus
      Radius
      Ulna
      Ossa carpi
        Os scaphoideum
        Os lunatum
        Os triquetrum
        Os pisiforme
        Os trapezium
        Os trapezoideum
        Os capitatum
        Os hamatum
      Ossa metacarpi
      Phalanges manus
    Cingulum membri inferioris
      Os coxae
        Os ilium
        Os ischii
        Os pubis
        Acetabulum
    Skeleton membri inferioris liberi
      Femur
        Caput femoris
        Collum femoris
        Trochanter major
      Patella
      Tibia
      Fibula
      Ossa tarsi
        Talus
        Calcaneus
        Os naviculare
        Os cuboideum
        Os cuneiforme mediale
        Os cuneiforme intermedium
        Os cuneiforme laterale
      Ossa metatarsi
      Phalanges pedis
  Systema articulare
    Articulatio temporomandibularis
      Discus articularis
    Articulatio atlantooccipitalis
    Articulatio atlantoaxialis mediana
    Articulationes zygapophysiales
    Disci intervertebrales
      Anulus fibrosus
      Nucleus pulposus
    Articulatio sacroiliaca
    Symphysis pubica
    Articulatio humeri
      Labrum glenoidale
      Capsula articularis
    Articulatio acromioclavicularis
    Articulatio cubiti
    Articulatio radiocarpalis
    Articulatio coxae
      Labrum acetabuli
      Ligamentum capitis femoris
    Articulatio genus
      Meniscus medialis
      Meniscus lateralis
      Ligamentum cruciatum anterius
      Ligamentum cruciatum posterius
      Ligamentum collaterale tibiale
      Ligamentum collaterale fibulare
      Ligamentum patellae
    Articulatio talocruralis
    Articulatio subtalaris
  Systema musculare
    Musculi capitis
      Musculus occipitofrontalis
      Musculus orbicularis oculi
      Musculus orbicularis oris
      Musculus masseter
      Musculus temporalis
      Musculus pterygoideus medialis
      Musculus pterygoideus lateralis
      Musculus buccinator
      Musculus zygomaticus major
    Musculi colli
      Platysma
      Musculus sternocleidomastoideus
      Musculus scalenus anterior
      Musculus scalenus medius
      Musculus scalenus posterior
      Musculus longus colli
      Musculus sternohyoideus
      Musculus omohyoideus
      Musculus digastricus
    Musculi dorsi
      Musculus trapezius
      Musculus latissimus dorsi
      Musculus rhomboideus major
      Musculus rhomboideus minor
      Musculus levator scapulae
      Musculus erector spinae
      Musculus iliocostalis
      Musculus longissimus
      Musculus multifidus
      Musculus quadratus lumborum
    Musculi thoracis
      Musculus pectoralis major
      Musculus pectoralis minor
      Musculus serratus anterior
      Musculi intercostales externi
      Musculi intercostales interni
      Diaphragma
    Musculi abdominis
      Musculus rectus abdominis
      Musculus obliquus externus abdominis
      Musculus obliquus internus abdominis
      Musculus transversus abdominis
      Musculus pyramidalis
    Musculi membri superioris
      Musculus deltoideus
      Musculus supraspinatus
      Musculus infraspinatus
      Musculus teres minor
      Musculus teres major
      Musculus subscapularis
      Musculus biceps brachii
      Musculus brachialis
      Musculus triceps brachii
      Musculus brachioradialis
      Musculus pronator teres
      Musculus flexor carpi radialis
      Musculus flexor carpi ulnaris
      Musculus extensor digitorum
    Musculi membri inferioris
      Musculus iliopsoas
      Musculus gluteus maximus
      Musculus gluteus medius
      Musculus gluteus minimus
      Musculus piriformis
      Musculus tensor fasciae latae
      Musculus sartorius
      Musculus quadriceps femoris
      Musculus adductor longus
      Musculus gracilis
      Musculus biceps femoris
      Musculus semitendinosus
      Musculus semimembranosus
      Musculus tibialis anterior
      Musculus gastrocnemius
      Musculus soleus
      Musculus fibularis longus
      Musculus tibialis posterior
  Systema digestorium
    Cavitas oris
      Lingua
      Dentes
      Gingiva
      Palatum durum
      Palatum molle
      Glandula parotidea
      Glandula submandibularis
      Glandula sublingualis
    Pharynx
      Pars nasalis pharyngis
      Pars oralis pharyngis
      Pars laryngea pharyngis
    Oesophagus
      Pars cervicalis oesophagi
      Pars thoracica oesophagi
      Pars abdominalis oesophagi
    Gaster
      Cardia
      Fundus gastricus
      Corpus gastricum
      Pars pylorica
      Pylorus
      Curvatura major
      Curvatura minor
    Intestinum tenue
      Duodenum
      Jejunum
      Ileum
    Intestinum crassum
      Caecum
      Appendix vermiformis
      Colon ascendens
      Colon transversum
      Colon descendens
      Colon sigmoideum
      Rectum
      Canalis analis
    Hepar
      Lobus hepatis dexter
      Lobus hepatis sinister
      Lobus caudatus
      Lobus quadratus
      Vesica biliaris
      Ductus choledochus
      Ductus hepaticus communis
    Pancreas
      Caput pancreatis
      Corpus pancreatis
      Cauda pancreatis
      Ductus pancreaticus
    Peritoneum
      Omentum majus
      Omentum minus
      Mesenterium
  Systema respiratorium
    Cavitas nasi
    Sinus paranasales
      Sinus maxillaris
      Sinus frontalis
      Sinus sphenoidalis
      Cellulae ethmoidales
    Larynx
      Epiglottis
      Cartilago thyroidea
      Cartilago cricoidea
      Cartilago arytenoidea
      Plica vocalis
    Trachea
    Bronchi
      Bronchus principalis dexter
      Bronchus principalis sinister
      Bronchi lobares
      Bronchi segmentales
      Bronchioli
    Pulmo dexter
      Lobus superior pulmonis dextri
      Lobus medius pulmonis dextri
      Lobus inferior pulmonis dextri
    Pulmo sinister
      Lobus superior pulmonis sinistri
      Lingula pulmonis sinistri
      Lobus inferior pulmonis sinistri
    Pleura
      Pleura parietalis
      Pleura visceralis
  Systema urinarium
    Ren
      Cortex renalis
      Medulla renalis
      Pyramides renales
      Calices renales
      Pelvis renalis
      Nephron
    Ureter
    Vesica urinaria
      Trigonum vesicae
      Musculus detrusor vesicae
      Cervix vesicae
    Urethra
  Systema genitale masculinum
    Testis
    Epididymis
    Ductus deferens
    Vesicula seminalis
    Prostata
    Glandulae bulbourethrales
    Penis
    Scrotum
    Funiculus spermaticus
  Systema genitale femininum
    Ovarium
    Tuba uterina
    Uterus
      Fundus uteri
      Corpus uteri
      Cervix uteri
      Endometrium
      Myometrium
      Perimetrium
    Vagina
    Vulva
    Mamma
      Glandula mammaria
      Papilla mammaria
  Systema cardiovasculare
    Cor
      Atrium dextrum
      Atrium sinistrum
      Ventriculus dexter
      Ventriculus sinister
      Valva tricuspidalis
      Valva mitralis
      Valva trunci pulmonalis
      Valva aortae
      Septum interventriculare
      Myocardium
      Endocardium
      Pericardium
      Nodus sinuatrialis
      Nodus atrioventricularis
      Fasciculus atrioventricularis
    Arteriae
      Aorta ascendens
      Arcus aortae
      Aorta thoracica
      Aorta abdominalis
      Truncus brachiocephalicus
      Arteria carotis communis
      Arteria carotis interna
      Arteria carotis externa
      Arteria subclavia
      Arteria vertebralis
      Arteria basilaris
      Arteriae coronariae
      Truncus coeliacus
      Arteria mesenterica superior
      Arteria mesenterica inferior
      Arteria renalis
      Arteria iliaca communis
      Arteria femoralis
      Arteria poplitea
      Arteria brachialis
      Arteria radialis
    Venae
      Vena cava superior
      Vena cava inferior
      Vena jugularis interna
      Vena subclavia
      Vena portae hepatis
      Vena azygos
      Vena saphena magna
      Vena saphena parva
      Vena femoralis
      Venae pulmonales
  Systema lymphoideum
    Thymus
    Splen
    Nodi lymphoidei
      Nodi lymphoidei cervicales
      Nodi lymphoidei axillares
      Nodi lymphoidei inguinales
      Nodi lymphoidei mesenterici
      Nodi lymphoidei tracheobronchiales
    Ductus thoracicus
    Tonsillae
      Tonsilla pharyngealis
      Tonsilla palatina
      Tonsilla lingualis
    Medulla ossium
    Noduli lymphoidei aggregati
  Systema nervosum
    Cerebrum
      Lobus frontalis
      Lobus parietalis
      Lobus temporalis
      Lobus occipitalis
      Lobus insularis
      Gyrus precentralis
      Gyrus postcentralis
      Corpus callosum
      Hippocampus
      Corpus amygdaloideum
      Nuclei basales
    Diencephalon
      Thalamus
      Hypothalamus
      Epithalamus
    Truncus encephali
      Mesencephalon
      Pons
      Medulla oblongata
    Cerebellum
      Vermis cerebelli
      Hemispherium cerebelli
      Nuclei cerebelli
    Medulla spinalis
      Pars cervicalis medullae spinalis
      Pars thoracica medullae spinalis
      Pars lumbalis medullae spinalis
      Pars sacralis medullae spinalis
      Cauda equina
    Nervi craniales
      Nervus olfactorius (I)
      Nervus opticus (II)
      Nervus oculomotorius (III)
      Nervus trochlearis (IV)
      Nervus trigeminus (V)
      Nervus abducens (VI)
      Nervus facialis (VII)
      Nervus vestibulocochlearis (VIII)
      Nervus glossopharyngeus (IX)
      Nervus vagus (X)
      Nervus accessorius (XI)
      Nervus hypoglossus (XII)
    Nervi spinales
      Plexus cervicalis
      Plexus brachialis
      Plexus lumbalis
      Plexus sacralis
      Nervus phrenicus
      Nervus medianus
      Nervus ulnaris
      Nervus radialis
      Nervus ischiadicus
      Nervus femoralis
      Nervus tibialis
      Nervus fibularis communis
    Systema nervosum autonomicum
      Truncus sympathicus
      Ganglion cervicothoracicum
      Ganglia coeliaca
      Pars parasympathica
  Organa sensuum
    Oculus
      Cornea
      Sclera
      Iris
      Corpus ciliare
      Lens
      Corpus vitreum
      Retina
      Macula lutea
      Discus nervi optici
      Choroidea
      Tunica conjunctiva
      Glandula lacrimalis
      Palpebrae
    Auris
      Auricula
      Meatus acusticus externus
      Membrana tympanica
      Malleus
      Incus
      Stapes
      Tuba auditiva
      Cochlea
      Canales semicirculares
      Utriculus
      Sacculus
    Organum olfactus
      Epithelium olfactorium
      Bulbus olfactorius
    Organum gustus
      Caliculi gustatorii
      Papillae vallatae
      Papillae fungiformes
      Papillae foliatae
  Integumentum commune
    Cutis
      Epidermis
      Dermis
      Tela subcutanea
    Pili
    Ungues
    Glandulae sudoriferae
    Glandulae sebaceae
  Glandulae endocrinae
    Hypophysis
      Adenohypophysis
      Neurohypophysis
    Glandula thyroidea
      Lobus dexter glandulae thyroideae
      Lobus sinister glandulae thyroideae
      Isthmus glandulae thyroideae
      Lobus pyramidalis
    Glandulae parathyroideae
    Glandula suprarenalis
      Cortex glandulae suprarenalis
      Medulla glandulae suprarenalis
    Glandula pinealis
    Insulae pancreaticae
ANATOMIA PL  | ANATOMY ENG @anat
  Mózgowie | Brain
    Płat czołowy | Frontal lobe
      Kora przedczołowa | Prefrontal cortex
      Zakręt przedśrodkowy | Precentral gyrus
      Ośrodek Broki | Broca's area
    Płat ciemieniowy | Parietal lobe
      Zakręt zaśrodkowy | Postcentral gyrus
    Płat skroniowy | Temporal lobe
      Ośrodek Wernickego | Wernicke's area
      Hipokamp | Hippocampus
      Ciało migdałowate | Amygdala
    Płat potyliczny | Occipital lobe
      Kora wzrokowa | Visual cortex
    Wyspa | Insula
    Ciało modzelowate | Corpus callosum
    Jądra podstawy | Basal ganglia
      Prążkowie | Striatum
      Gałka blada | Globus pallidus
      Istota czarna | Substantia nigra
    Wzgórze | Thalamus
    Podwzgórze | Hypothalamus
    Szyszynka | Pineal gland
    Przysadka mózgowa | Pituitary gland
    Śródmózgowie | Midbrain
    Most | Pons
    Rdzeń przedłużony | Medulla oblongata
    Móżdżek | Cerebellum
    Opony mózgowe | Meninges
      Opona twarda | Dura mater
      Pajęczynówka | Arachnoid mater
      Opona miękka | Pia mater
    Komory mózgu | Ventricles of the brain
    Płyn mózgowo-rdzeniowy | Cerebrospinal fluid
  Rdzeń kręgowy i nerwy | Spinal cord and nerves
    Rdzeń kręgowy – odcinek szyjny | Spinal cord – cervical segment
    Rdzeń kręgowy – odcinek piersiowy | Spinal cord – thoracic segment
    Rdzeń kręgowy – odcinek lędźwiowy | Spinal cord – lumbar segment
    Rdzeń kręgowy – odcinek krzyżowy | Spinal cord – sacral segment
    Koński ogon | Cauda equina
    Splot szyjny | Cervical plexus
    Splot ramienny | Brachial plexus
    Splot lędźwiowy | Lumbar plexus
    Splot krzyżowy | Sacral plexus
    Nerw przeponowy | Phrenic nerve
    Nerw pośrodkowy | Median nerve
    Nerw łokciowy | Ulnar nerve
    Nerw promieniowy | Radial nerve
    Nerw kulszowy | Sciatic nerve
    Nerw udowy | Femoral nerve
    Nerw trójdzielny | Trigeminal nerve
    Nerw twarzowy | Facial nerve
    Nerw błędny | Vagus nerve
    Pień współczulny | Sympathetic trunk
    Splot słoneczny | Solar plexus
  Oko | Eye
    Rogówka | Cornea
    Twardówka | Sclera
    Tęczówka | Iris
    Źrenica | Pupil
    Ciało rzęskowe | Ciliary body
    Soczewka | Lens
    Ciało szkliste | Vitreous body
    Siatkówka | Retina
      Plamka żółta | Macula
      Dołek środkowy | Fovea
      Czopki | Cones
      Pręciki | Rods
    Naczyniówka | Choroid
    Nerw wzrokowy | Optic nerve
    Spojówka | Conjunctiva
    Gruczoł łzowy | Lacrimal gland
    Powieki | Eyelids
    Mięśnie gałki ocznej | Extraocular muscles
  Ucho | Ear
    Małżowina uszna | Auricle
    Przewód słuchowy zewnętrzny | External auditory canal
    Błona bębenkowa | Eardrum
    Jama bębenkowa | Tympanic cavity
    Kosteczki słuchowe | Auditory ossicles
      Młoteczek | Malleus
      Kowadełko | Incus
      Strzemiączko | Stapes
    Trąbka słuchowa | Eustachian tube
    Ślimak | Cochlea
    Narząd przedsionkowy | Vestibular organ
    Kanały półkoliste | Semicircular canals
    Nerw przedsionkowo-ślimakowy | Vestibulocochlear nerve
  Nos i zatoki przynosowe | Nose and paranasal sinuses
    Przedsionek nosa | Nasal vestibule
    Przegroda nosa | Nasal septum
    Małżowiny nosowe | Nasal conchae
    Błona śluzowa nosa | Nasal mucosa
    Nabłonek węchowy | Olfactory epithelium
    Zatoka szczękowa | Maxillary sinus
    Zatoka czołowa | Frontal sinus
    Zatoka klinowa | Sphenoid sinus
    Komórki sitowe | Ethmoid cells
  Jama ustna | Oral cavity
    Wargi | Lips
    Język | Tongue
    Dziąsła | Gums
    Podniebienie twarde | Hard palate
    Podniebienie miękkie | Soft palate
    Języczek | Uvula
    Ślinianka przyuszna | Parotid gland
    Ślinianka podżuchwowa | Submandibular gland
    Ślinianka podjęzykowa | Sublingual gland
    Staw skroniowo-żuchwowy | Temporomandibular joint
  Zęby | Teeth => teeth
  Gardło i krtań | Pharynx and larynx
    Nosogardło | Nasopharynx
    Część ustna gardła | Oropharynx
    Część krtaniowa gardła | Laryngopharynx
    Migdałek gardłowy | Adenoid
    Migdałki podniebienne | Palatine tonsils
    Nagłośnia | Epiglottis
    Struny głosowe | Vocal cords
    Chrząstka tarczowata | Thyroid cartilage
    Tchawica | Trachea
  Tarczyca i przytarczyce | Thyroid and parathyroid glands
    Płat prawy tarczycy | Right lobe of thyroid
    Płat lewy tarczycy | Left lobe of thyroid
    Cieśń tarczycy | Thyroid isthmus
    Pęcherzyki tarczycy | Thyroid follicles
    Komórki C tarczycy | Thyroid C cells
    Przytarczyce górne | Superior parathyroid glands
    Przytarczyce dolne | Inferior parathyroid glands
  Serce | Heart
    Przedsionek prawy | Right atrium
    Przedsionek lewy | Left atrium
    Komora prawa | Right ventricle
    Komora lewa | Left ventricle
    Zastawka trójdzielna | Tricuspid valve
    Zastawka mitralna | Mitral valve
    Zastawka aortalna | Aortic valve
    Zastawka pnia płucnego | Pulmonary valve
    Mięsień sercowy | Myocardium
    Wsierdzie | Endocardium
    Osierdzie | Pericardium
    Układ bodźcoprzewodzący | Cardiac conduction system
      Węzeł zatokowo-przedsionkowy | Sinoatrial node
      Węzeł przedsionkowo-komorowy | Atrioventricular node
      Pęczek Hisa | Bundle of His
      Włókna Purkiniego | Purkinje fibres
    Tętnice wieńcowe | Coronary arteries
  Naczynia krwionośne | Blood vessels
    Aorta | Aorta
    Tętnice szyjne | Carotid arteries
    Tętnice kręgowe | Vertebral arteries
    Tętnice podobojczykowe | Subclavian arteries
    Tętnice nerkowe | Renal arteries
    Tętnice biodrowe | Iliac arteries
    Tętnice udowe | Femoral arteries
    Żyła główna górna | Superior vena cava
    Żyła główna dolna | Inferior vena cava
    Żyła wrotna | Portal vein
    Żyły szyjne | Jugular veins
    Żyły kończyn dolnych | Veins of the lower limbs
    Naczynia włosowate | Capillaries
    Śródbłonek naczyń | Vascular endothelium
  Płuca i oskrzela | Lungs and bronchi
    Płuco prawe | Right lung
      Płat górny płuca prawego | Right upper lobe
      Płat środkowy płuca prawego | Right middle lobe
      Płat dolny płuca prawego | Right lower lobe
    Płuco lewe | Left lung
      Płat górny płuca lewego | Left upper lobe
      Płat dolny płuca lewego | Left lower lobe
    Oskrzele główne prawe | Right main bronchus
    Oskrzele główne lewe | Left main bronchus
    Oskrzeliki | Bronchioles
    Pęcherzyki płucne | Pulmonary alveoli
    Opłucna | Pleura
    Przepona | Diaphragm
  Przełyk i żołądek | Oesophagus and stomach
    Przełyk | Oesophagus
    Zwieracz dolny przełyku | Lower oesophageal sphincter
    Wpust | Cardia
    Dno żołądka | Fundus of stomach
    Trzon żołądka | Body of stomach
    Część odźwiernikowa | Pyloric part
    Odźwiernik | Pylorus
    Błona śluzowa żołądka | Gastric mucosa
    Komórki okładzinowe | Parietal cells
    Komórki główne | Chief cells
  Jelito cienkie | Small intestine
    Dwunastnica | Duodenum
      Brodawka Vatera | Ampulla of Vater
    Jelito czcze | Jejunum
    Jelito kręte | Ileum
    Kosmki jelitowe | Intestinal villi
    Kępki Peyera | Peyer's patches
    Zastawka krętniczo-kątnicza | Ileocaecal valve
  Jelito grube | Large intestine
    Kątnica | Caecum
    Wyrostek robaczkowy | Appendix
    Okrężnica wstępująca | Ascending colon
    Zgięcie wątrobowe | Hepatic flexure
    Okrężnica poprzeczna | Transverse colon
    Zgięcie śledzionowe | Splenic flexure
    Okrężnica zstępująca | Descending colon
    Esica | Sigmoid colon
    Odbytnica | Rectum
    Kanał odbytu | Anal canal
    Mikrobiota jelitowa | Gut microbiota
  Wątroba i pęcherzyk żółciowy | Liver and gallbladder
    Płat prawy wątroby | Right lobe of liver
    Płat lewy wątroby | Left lobe of liver
    Płat ogoniasty | Caudate lobe
    Płat czworoboczny | Quadrate lobe
    Hepatocyty | Hepatocytes
    Komórki Kupffera | Kupffer cells
    Przewody żółciowe wewnątrzwątrobowe | Intrahepatic bile ducts
    Pęcherzyk żółciowy | Gallbladder
    Przewód żółciowy wspólny | Common bile duct
    Zwieracz Oddiego | Sphincter of Oddi
  Trzustka | Pancreas
    Głowa trzustki | Head of pancreas
    Trzon trzustki | Body of pancreas
    Ogon trzustki | Tail of pancreas
    Przewód trzustkowy | Pancreatic duct
    Wyspy Langerhansa | Islets of Langerhans
      Komórki alfa | Alpha cells
      Komórki beta | Beta cells
      Komórki delta | Delta cells
    Część zewnątrzwydzielnicza | Exocrine pancreas
  Śledziona i układ chłonny | Spleen and lymphatic system
    Śledziona | Spleen
      Miazga czerwona | Red pulp
      Miazga biała | White pulp
    Grasica | Thymus
    Węzły chłonne szyjne | Cervical lymph nodes
    Węzły chłonne pachowe | Axillary lymph nodes
    Węzły chłonne pachwinowe | Inguinal lymph nodes
    Węzły chłonne krezkowe | Mesenteric lymph nodes
    Przewód piersiowy | Thoracic duct
    Szpik kostny | Bone marrow
    Naczynia chłonne | Lymphatic vessels
  Nerki i drogi moczowe | Kidneys and urinary tract
    Nerka prawa | Right kidney
    Nerka lewa | Left kidney
    Kora nerki | Renal cortex
    Rdzeń nerki | Renal medulla
    Kłębuszki nerkowe | Renal glomeruli
    Kanaliki nerkowe | Renal tubules
    Miedniczka nerkowa | Renal pelvis
    Moczowód | Ureter
    Pęcherz moczowy | Urinary bladder
    Cewka moczowa | Urethra
  Narządy płciowe żeńskie | Female reproductive organs
    Jajnik prawy | Right ovary
    Jajnik lewy | Left ovary
    Jajowody | Fallopian tubes
    Macica | Uterus
      Trzon macicy | Body of uterus
      Szyjka macicy | Cervix
      Błona śluzowa macicy | Endometrium
      Mięśniówka macicy | Myometrium
    Pochwa | Vagina
    Srom | Vulva
    Pierś prawa | Right breast
    Pierś lewa | Left breast
  Narządy płciowe męskie | Male reproductive organs
    Jądro prawe | Right testis
    Jądro lewe | Left testis
    Najądrza | Epididymides
    Nasieniowody | Vasa deferentia
    Pęcherzyki nasienne | Seminal vesicles
    Gruczoł krokowy | Prostate gland
    Prącie | Penis
    Moszna | Scrotum
  Gruczoły dokrewne | Endocrine glands
    Przysadka – płat przedni | Pituitary – anterior lobe
    Przysadka – płat tylny | Pituitary – posterior lobe
    Nadnercze prawe | Right adrenal gland
    Nadnercze lewe | Left adrenal gland
    Kora nadnerczy | Adrenal cortex
    Rdzeń nadnerczy | Adrenal medulla
    Wyspy trzustkowe | Pancreatic islets
    Jajniki (funkcja hormonalna) | Ovaries (endocrine function)
    Jądra (funkcja hormonalna) | Testes (endocrine function)
  Kręgosłup i stawy | Spine and joints
    Kręgosłup szyjny | Cervical spine
      Kręg C1 (kręg szczytowy) | C1 vertebra (atlas)
      Kręg C2 (kręg obrotowy) | C2 vertebra (axis)
      Kręg C3 | C3 vertebra
      Kręg C4 | C4 vertebra
      Kręg C5 | C5 vertebra
      Kręg C6 | C6 vertebra
      Kręg C7 (kręg wystający) | C7 vertebra (vertebra prominens)
    Kręgosłup piersiowy | Thoracic spine
      Kręg Th1 | T1 vertebra
      Kręg Th2 | T2 vertebra
      Kręg Th3 | T3 vertebra
      Kręg Th4 | T4 vertebra
      Kręg Th5 | T5 vertebra
      Kręg Th6 | T6 vertebra
      Kręg Th7 | T7 vertebra
      Kręg Th8 | T8 vertebra
      Kręg Th9 | T9 vertebra
      Kręg Th10 | T10 vertebra
      Kręg Th11 | T11 vertebra
      Kręg Th12 | T12 vertebra
    Kręgosłup lędźwiowy | Lumbar spine
      Kręg L1 | L1 vertebra
      Kręg L2 | L2 vertebra
      Kręg L3 | L3 vertebra
      Kręg L4 | L4 vertebra
      Kręg L5 | L5 vertebra
    Kość krzyżowa | Sacrum
    Kość guziczna | Coccyx
    Krążki międzykręgowe | Intervertebral discs
    Staw krzyżowo-biodrowy | Sacroiliac joint
    Staw ramienny | Shoulder joint
    Staw łokciowy | Elbow joint
    Staw promieniowo-nadgarstkowy | Wrist joint
    Stawy palców ręki | Finger joints
    Staw biodrowy | Hip joint
    Staw kolanowy | Knee joint
      Łąkotka przyśrodkowa | Medial meniscus
      Łąkotka boczna | Lateral meniscus
      Więzadło krzyżowe przednie | Anterior cruciate ligament
      Więzadło krzyżowe tylne | Posterior cruciate ligament
    Staw skokowy górny | Ankle joint
    Stawy stopy | Joints of the foot
  Skóra i mięśnie | Skin and muscles
    Naskórek | Epidermis
    Skóra właściwa | Dermis
    Tkanka podskórna | Subcutaneous tissue
    Gruczoły potowe | Sweat glands
    Gruczoły łojowe | Sebaceous glands
    Mieszki włosowe | Hair follicles
    Paznokcie | Nails
    Mięśnie karku | Neck muscles
    Mięśnie grzbietu | Back muscles
    Mięśnie brzucha | Abdominal muscles
    Mięśnie dna miednicy | Pelvic floor muscles
    Mięśnie kończyn górnych | Muscles of the upper limbs
    Mięśnie kończyn dolnych | Muscles of the lower limbs
    Powięzi | Fasciae
    Ścięgna i więzadła | Tendons and ligaments
EMOCJE  | EMOTIONS @emotion
  Gniew | Anger
    Wrogość | Hostility
    Irytacja | Irritation
    Frustracja | Frustration
    Wściekłość | Rage
    Uraza | Resentment
    Zazdrość | Jealousy
    Zawiść | Envy
    Nienawiść | Hatred
    Gorycz | Bitterness
    Rozdrażnienie | Irritability
    Niecierpliwość | Impatience
    Bunt | Rebellion
    Oburzenie | Indignation
    Pogarda | Contempt
  Strach | Fear
    Lęk | Anxiety
    Niepokój | Unease
    Panika | Panic
    Przerażenie | Terror
    Trwoga | Dread
    Nieśmiałość | Shyness
    Fobia | Phobia
    Lęk przed odrzuceniem | Fear of rejection
    Lęk przed śmiercią | Fear of death
    Lęk przed samotnością | Fear of loneliness
    ! ␣Lęk przed zmianą | Fear of change
    Poczucie zagrożenia | Sense of threat
    Bezradność | Helplessness
    Lęk przed porażką | Fear of failure
  Smutek | Sadness
    Żal | Grief
    Przygnębienie | Dejection
    Rozpacz | Despair
    Melancholia | Melancholy
    Tęsknota | Longing
    Samotność | Loneliness
    Rozczarowanie | Disappointment
    Poczucie straty | Sense of loss
    Żałoba | Mourning
    Beznadzieja | Hopelessness
    Zniechęcenie | Discouragement
    Apatia | Apathy
    Wstyd | Shame
    Poczucie winy | Guilt
  Radość | Joy
    Nadmierne podniecenie | Overexcitement
    Euforia | Euphoria
    Wdzięczność | Gratitude
    Miłość | Love
    Nadzieja | Hope
    Duma | Pride
    Ulga | Relief
    Zachwyt | Delight
    Spokój | Calm
    Zadowolenie | Contentment
    Entuzjazm | Enthusiasm
    Czułość | Tenderness
    Radość życia | Zest for life
  Troska | Worry
    Zamartwianie się | Worrying
    Nadmierne rozmyślanie | Overthinking
    Natrętne myśli | Intrusive thoughts
    Nadmierna odpowiedzialność | Over-responsibility
    Brak zaufania | Distrust
    Wątpliwości | Doubt
    Niepewność | Uncertainty
    Nadopiekuńczość | Overprotectiveness
    Poczucie niedocenienia | Feeling unappreciated
    Współczucie | Compassion
    Litość nad sobą | Self-pity
    Tęsknota za domem | Homesickness
    Przeciążenie obowiązkami | Feeling overburdened
TOKSYNY | TOXINS @toxin
  Metale ciężkie | Heavy metals
    Ołów | Lead
      Ołów nieorganiczny | Inorganic lead
      Tetraetylek ołowiu | Tetraethyl lead
    ! ␣Rtęć | ␣Mercury
      Rtęć metaliczna | Elemental mercury
      Metylortęć | Methylmercury
      Etylortęć (tiomersal) | Ethylmercury (thiomersal)
      Amalgamat stomatologiczny | Dental amalgam
      Chlorek rtęci(II) | Mercury(II) chloride
    Kadm | Cadmium
    Arsen | Arsenic
      Arsen nieorganiczny | Inorganic arsenic
      Arsen organiczny | Organic arsenic
    Glin | Aluminium
    Nikiel | Nickel
    Chrom(VI) | Chromium(VI)
    Tal | Thallium
    Antymon | Antimony
    Bar | Barium
    Cyna organiczna | Organotin
    Pallad | Palladium
    Kobalt | Cobalt
    Beryl | Beryllium
    Uran | Uranium
    Tytan (implanty) | Titanium (implants)
    Srebro | Silver
    Bizmut | Bismuth
    Gadolin (kontrast MRI) | Gadolinium (MRI contrast)
  Pestycydy | Pesticides
    Herbicydy | Herbicides
      Glifosat | Glyphosate
      Atrazyna | Atrazine
      Parakwat | Paraquat
      Kwas 2,4-dichlorofenoksyoctowy | 2,4-Dichlorophenoxyacetic acid
      Dikamba | Dicamba
      Glufosynat | Glufosinate
    Insektycydy fosforoorganiczne | Organophosphate insecticides
      Chlorpiryfos | Chlorpyrifos
      Malation | Malathion
      Paration | Parathion
      Diazynon | Diazinon
      Dichlorfos | Dichlorvos
    Insektycydy chloroorganiczne | Organochlorine insecticides
      DDT
      Lindan | Lindane
      Dieldryna | Dieldrin
      Aldryna | Aldrin
      Endosulfan | Endosulfan
      Chlordan | Chlordane
      Metoksychlor | Methoxychlor
    Pyretroidy | Pyrethroids
      Permetryna | Permethrin
      Cypermetryna | Cypermethrin
      Deltametryna | Deltamethrin
    Neonikotynoidy | Neonicotinoids
      Imidakloprid | Imidacloprid
      Tiametoksam | Thiamethoxam
      Klotianidyna | Clothianidin
      Acetamipryd | Acetamiprid
    Fungicydy | Fungicides
      Karbendazym | Carbendazim
      Mankozeb | Mancozeb
      Kaptan | Captan
      Tebukonazol | Tebuconazole
      Siarczan miedzi | Copper sulphate
    Pentachlorofenol | Pentachlorophenol
    Fipronil | Fipronil
  Rozpuszczalniki | Solvents
    Benzen | Benzene
    Toluen | Toluene
    Ksylen | Xylene
    Styren | Styrene
    Etylobenzen | Ethylbenzene
    Aceton | Acetone
    n-Heksan | n-Hexane
    Metanol | Methanol
    Formaldehyd | Formaldehyde
    Trichloroetylen | Trichloroethylene
    Tetrachloroetylen | Tetrachloroethylene
    Dichlorometan | Dichloromethane
    Tetrachlorometan | Carbon tetrachloride
    Chloroform | Chloroform
    Eter dietylowy | Diethyl ether
    Octan etylu | Ethyl acetate
    Izopropanol | Isopropanol
    Glikol etylenowy | Ethylene glycol
    Benzyna | Petrol
    Rozcieńczalnik nitro | Nitro thinner
    Terpentyna | Turpentine
  Mykotoksyny | Mycotoxins
    Aflatoksyny | Aflatoxins
      Aflatoksyna B1 | Aflatoxin B1
      Aflatoksyna B2 | Aflatoxin B2
      Aflatoksyna G1 | Aflatoxin G1
      Aflatoksyna G2 | Aflatoxin G2
      Aflatoksyna M1 | Aflatoxin M1
    Ochratoksyna A | Ochratoxin A
    ! # Zearalenon | Zearalenone
    Trichoteceny | Trichothecenes
      Deoksyniwalenol | Deoxynivalenol
      Niwalenol | Nivalenol
      Toksyna T-2 | T-2 toxin
      Toksyna HT-2 | HT-2 toxin
    Fumonizyny | Fumonisins
      Fumonizyna B1 | Fumonisin B1
      Fumonizyna B2 | Fumonisin B2
    Patulina | Patulin
    Cytrynina | Citrinin
    Sterygmatocystyna | Sterigmatocystin
    Alkaloidy sporyszu | Ergot alkaloids
    Gliotoksyna | Gliotoxin
    Alternariol | Alternariol
    Kwas cyklopiazonowy | Cyclopiazonic acid
  Toksyny środowiskowe | Environmental toxins
    Bisfenol A | Bisphenol A
    Ftalany | Phthalates
      DEHP (ftalan di(2-etyloheksylu)) | DEHP (di(2-ethylhexyl) phthalate)
      DBP (ftalan dibutylu) | DBP (dibutyl phthalate)
      BBP (ftalan benzylobutylu) | BBP (benzyl butyl phthalate)
    Dioksyny (TCDD) | Dioxins (TCDD)
    Polichlorowane bifenyle (PCB) | Polychlorinated biphenyls (PCB)
    Benzo[a]piren | Benzo[a]pyrene
    Azbest | Asbestos
    Radon | Radon
    Tlenek węgla | Carbon monoxide
    Ozon | Ozone
    Pył zawieszony PM2,5 | Particulate matter PM2.5
    Pył zawieszony PM10 | Particulate matter PM10
    Tlenki azotu | Nitrogen oxides
    Dwutlenek siarki | Sulphur dioxide
    Fluorki | Fluorides
    Chlor w wodzie wodociągowej | Chlorine in tap water
    PFAS | PFAS
      PFOA (kwas perfluorooktanowy) | PFOA (perfluorooctanoic acid)
      PFOS (kwas perfluorooktanosulfonowy) | PFOS (perfluorooctanesulfonic acid)
    Polibromowane difenyloetery | Polybrominated diphenyl ethers
    Mikroplastik | Microplastics
    Triklosan | Triclosan
    Parabeny | Parabens
    Nikotyna | Nicotine
    Alkohol etylowy | Ethyl alcohol
    Akryloamid | Acrylamide
    Nitrozoaminy | Nitrosamines
OGOLNE | GENERAL @general
  Meridiany | Meridians @meridian
    Płuca (LU) | Lung (LU) => points LU 11
    Jelito grube (LI) | Large intestine (LI) => points LI 20
    Żołądek (ST) | Stomach (ST) => points ST 45
    Śledziona i trzustka (SP) | Spleen (SP) => points SP 21
    Serce (HT) | Heart (HT) => points HT 9
    Jelito cienkie (SI) | Small intestine (SI) => points SI 19
    Pęcherz moczowy (BL) | Bladder (BL) => points BL 67
    Nerki (KI) | Kidney (KI) => points KI 27
    Osierdzie (PC) | Pericardium (PC) => points PC 9
    Potrójny ogrzewacz (TE) | Triple energiser (TE) => points TE 23
    Pęcherzyk żółciowy (GB) | Gallbladder (GB) => points GB 44
    Wątroba (LR) | Liver (LR) => points LR 14
    Naczynie Zarządzające (GV) | Governing vessel (GV) => points GV 28
    Naczynie Poczęcia (CV) | Conception vessel (CV) => points CV 24
  Czakry | Chakras @chakra
    Muladhara – czakra podstawy | Muladhara – root chakra
    Svadhisthana – czakra sakralna | Svadhisthana – sacral chakra
    Manipura – czakra splotu słonecznego | Manipura – solar plexus chakra
    Anahata – czakra serca | Anahata – heart chakra
    Vishuddha – czakra gardła | Vishuddha – throat chakra
    Ajna – czakra trzeciego oka | Ajna – third eye chakra
    Sahasrara – czakra korony | Sahasrara – crown chakra
  Fale mózgowe i częstotliwości | Brain waves and frequencies @wave
    ! DELTA
    ! THETA | THETA
    ! ALFA | ALPHA
    ! Alfa | Alpha
    ! BETA
    ! GAMMA
    Rezonans Schumanna 7,83 Hz | Schumann resonance 7.83 Hz
    Częstotliwość sieci 50 Hz | Mains frequency 50 Hz
  Obciążenia ogólne | General stressors
    Geopatia | Geopathic stress
      Cieki wodne | Underground water veins
      Siatka Hartmanna | Hartmann grid
      Siatka Curry'ego | Curry grid
      Uskoki tektoniczne | Geological faults
    Elektrosmog | Electrosmog
      Telefonia komórkowa | Mobile telephony
      Sieć Wi-Fi | Wi-Fi network
      Bluetooth | Bluetooth
      Linie wysokiego napięcia | High-voltage power lines
      Kuchenka mikrofalowa | Microwave oven
      Monitory i ekrany | Monitors and screens
      Instalacja elektryczna w sypialni | Electrical wiring in the bedroom
    Promieniowanie | Radiation
      Promieniowanie jonizujące | Ionising radiation
      Promieniowanie rentgenowskie | X-rays
      Promieniowanie UV | UV radiation
      Promieniowanie radioaktywne (Czarnobyl) | Radioactive fallout (Chernobyl)
    Blizny | Scars
      Blizna pooperacyjna | Surgical scar
      Blizna pourazowa | Traumatic scar
      Blizna po cesarskim cięciu | Caesarean section scar
      Blizna po szczepieniu | Vaccination scar
      Pępek | Navel
    Stres i przeciążenie | Stress and overload
      Stres psychiczny | Mental stress
      Przeciążenie fizyczne | Physical overload
      Przemęczenie | Exhaustion
      Niedobór snu | Sleep deprivation
      Praca zmianowa | Shift work
    Zakwaszenie organizmu | Acidosis
    Odwodnienie | Dehydration
    Zaburzenia mikrobioty | Dysbiosis
    Leki | Medicines
      Antybiotyki | Antibiotics
      Glikokortykosteroidy | Glucocorticoids
      Niesteroidowe leki przeciwzapalne | Non-steroidal anti-inflammatory drugs
      Antykoncepcja hormonalna | Hormonal contraception
      Inhibitory pompy protonowej | Proton pump inhibitors
      Statyny | Statins
      Leki przeciwdepresyjne | Antidepressants
      Znieczulenie ogólne | General anaesthesia
      Metformina | Metformin
      Paracetamol | Paracetamol
SUBSTANCJE BIOCHEMICZNE | BIOCHEMICAL SUBSTANCES @nutrient
  Witaminy | Vitamins
    Witamina A – retinol | Vitamin A – retinol
    Beta-karoten | Beta-carotene
    Witamina B1 – tiamina | Vitamin B1 – thiamine
    Witamina B2 – ryboflawina | Vitamin B2 – riboflavin
    Witamina B3 – niacyna | Vitamin B3 – niacin
    Witamina B5 – kwas pantotenowy | Vitamin B5 – pantothenic acid
    Witamina B6 – pirydoksyna | Vitamin B6 – pyridoxine
      Fosforan pirydoksalu (P-5-P) | Pyridoxal phosphate (P-5-P)
    Witamina B7 – biotyna | Vitamin B7 – biotin
    Witamina B9 – kwas foliowy | Vitamin B9 – folic acid
      Kwas foliowy | Folic acid
      Metylofolian (5-MTHF) | Methylfolate (5-MTHF)
      Kwas folinowy | Folinic acid
    ! ␣Witamina B12 – kobalamina | ␣Vitamin B12 – cobalamin
      Metylokobalamina | Methylcobalamin
      Adenozylokobalamina | Adenosylcobalamin
      Hydroksykobalamina | Hydroxocobalamin
      Cyjanokobalamina | Cyanocobalamin
    Witamina C – kwas askorbinowy | Vitamin C – ascorbic acid
    Witamina D2 – ergokalcyferol | Vitamin D2 – ergocalciferol
    Witamina D3 – cholekalcyferol | Vitamin D3 – cholecalciferol
      Kalcydiol 25(OH)D | Calcidiol 25(OH)D
      Kalcytriol 1,25(OH)2D | Calcitriol 1,25(OH)2D
    Witamina E – tokoferole | Vitamin E – tocopherols
    Witamina K1 – filochinon | Vitamin K1 – phylloquinone
    Witamina K2 – menachinon MK-7 | Vitamin K2 – menaquinone MK-7
    Cholina | Choline
    Inozytol | Inositol
  Składniki mineralne | Minerals
    Wapń | Calcium
    Magnez | Magnesium
    Potas | Potassium
    Sód | Sodium
    Fosfor | Phosphorus
    Chlorki | Chloride
    Siarka | Sulphur
    Żelazo | Iron
      Żelazo hemowe | Haem iron
      Żelazo niehemowe | Non-haem iron
      Ferrytyna | Ferritin
      Transferyna | Transferrin
    Cynk | Zinc
    Miedź | Copper
    Mangan | Manganese
    Selen | Selenium
    Jod | Iodine
    Chrom | Chromium
    Molibden | Molybdenum
    Kobalt | Cobalt
    Fluor | Fluorine
    Krzem | Silicon
    Bor | Boron
    Wanad | Vanadium
    Lit | Lithium
    German | Germanium
  Aminokwasy | Amino acids
    Alanina | Alanine
    Arginina | Arginine
    Asparagina | Asparagine
    Kwas asparaginowy | Aspartic acid
    Cysteina | Cysteine
    Kwas glutaminowy | Glutamic acid
    Glutamina | Glutamine
    Glicyna | Glycine
    Histydyna | Histidine
    Izoleucyna | Isoleucine
    Leucyna | Leucine
    Lizyna | Lysine
    Metionina | Methionine
    Fenyloalanina | Phenylalanine
    Prolina | Proline
    Seryna | Serine
    Treonina | Threonine
    Tryptofan | Tryptophan
    Tyrozyna | Tyrosine
    Walina | Valine
    Tauryna | Taurine
    Ornityna | Ornithine
    Cytrulina | Citrulline
    L-karnityna | L-carnitine
    Homocysteina | Homocysteine
  Hormony | Hormones @regulator
    Insulina | Insulin
    Glukagon | Glucagon
    Kortyzol | Cortisol
    Aldosteron | Aldosterone
    Adrenalina | Adrenaline
    Noradrenalina | Noradrenaline
    Tyroksyna (T4) | Thyroxine (T4)
    Trijodotyronina (T3) | Triiodothyronine (T3)
    Odwrotna T3 (rT3) | Reverse T3 (rT3)
    Kalcytonina | Calcitonin
    Parathormon | Parathyroid hormone
    Tyreotropina (TSH) | Thyrotropin (TSH)
    Kortykotropina (ACTH) | Corticotropin (ACTH)
    Hormon wzrostu | Growth hormone
    Prolaktyna | Prolactin
    Oksytocyna | Oxytocin
    Wazopresyna | Vasopressin
    Folikulotropina (FSH) | Follicle-stimulating hormone (FSH)
    Lutropina (LH) | Luteinising hormone (LH)
    Estradiol | Oestradiol
    Estriol | Oestriol
    Estron | Oestrone
    Progesteron | Progesterone
    Testosteron | Testosterone
    Dihydrotestosteron | Dihydrotestosterone
    DHEA | DHEA
    Melatonina | Melatonin
    Leptyna | Leptin
    Grelina | Ghrelin
    Erytropoetyna | Erythropoietin
    Renina | Renin
    Gastryna | Gastrin
    Sekretyna | Secretin
    Cholecystokinina | Cholecystokinin
  Enzymy | Enzymes @regulator
    Amylaza | Amylase
    Lipaza | Lipase
    Trypsyna | Trypsin
    Chymotrypsyna | Chymotrypsin
    Pepsyna | Pepsin
    Laktaza | Lactase
    Sacharaza | Sucrase
    Maltaza | Maltase
    Diaminooksydaza (DAO) | Diamine oxidase (DAO)
    Dysmutaza ponadtlenkowa | Superoxide dismutase
    Katalaza | Catalase
    Peroksydaza glutationowa | Glutathione peroxidase
    Cytochrom P450 | Cytochrome P450
      CYP1A2
      CYP2C9
      CYP2C19
      CYP2D6
      CYP3A4
    Monoaminooksydaza | Monoamine oxidase
    Acetylocholinesteraza | Acetylcholinesterase
    Fosfataza alkaliczna | Alkaline phosphatase
    Kinaza kreatynowa | Creatine kinase
    Aminotransferaza alaninowa (ALT) | Alanine aminotransferase (ALT)
    Aminotransferaza asparaginianowa (AST) | Aspartate aminotransferase (AST)
    Gamma-glutamylotransferaza | Gamma-glutamyl transferase
    Reduktaza metylenotetrahydrofolianowa (MTHFR) | Methylenetetrahydrofolate reductase (MTHFR)
    Katecholo-O-metylotransferaza (COMT) | Catechol-O-methyltransferase (COMT)
    Dehydrogenaza alkoholowa | Alcohol dehydrogenase
  Neuroprzekaźniki | Neurotransmitters @regulator
    Serotonina | Serotonin
    Dopamina | Dopamine
    Noradrenalina | Noradrenaline
    Acetylocholina | Acetylcholine
    Kwas gamma-aminomasłowy (GABA) | Gamma-aminobutyric acid (GABA)
    Glutaminian | Glutamate
    Glicyna | Glycine
    Histamina | Histamine
    Beta-endorfina | Beta-endorphin
    Enkefaliny | Enkephalins
    Substancja P | Substance P
    Anandamid | Anandamide
    Tlenek azotu | Nitric oxide
    Adenozyna | Adenosine
  Kwasy tłuszczowe | Fatty acids
    Kwasy omega-3 | Omega-3 fatty acids
      Kwas alfa-linolenowy (ALA) | Alpha-linolenic acid (ALA)
      Kwas eikozapentaenowy (EPA) | Eicosapentaenoic acid (EPA)
      Kwas dokozaheksaenowy (DHA) | Docosahexaenoic acid (DHA)
    Kwasy omega-6 | Omega-6 fatty acids
      Kwas linolowy | Linoleic acid
      Kwas gamma-linolenowy (GLA) | Gamma-linolenic acid (GLA)
      Kwas arachidonowy | Arachidonic acid
    Kwasy omega-9 | Omega-9 fatty acids
      Kwas oleinowy | Oleic acid
    Nasycone kwasy tłuszczowe | Saturated fatty acids
      Kwas palmitynowy | Palmitic acid
      Kwas stearynowy | Stearic acid
      Kwas laurynowy | Lauric acid
      Kwas mirystynowy | Myristic acid
    Kwasy tłuszczowe trans | Trans fatty acids
    Cholesterol | Cholesterol
      Cholesterol LDL | LDL cholesterol
      Cholesterol HDL | HDL cholesterol
    Trójglicerydy | Triglycerides
SZCZEPIONKI | VACCINATIONS @vaccine
  [en-group] Vaccines
    Gruźlica (BCG) | Tuberculosis (BCG)
    WZW typu B | Hepatitis B
    WZW typu A | Hepatitis A
    Błonica | Diphtheria
    Tężec | Tetanus
    Krztusiec | Pertussis
    DTP (błonica, tężec, krztusiec) | DTP (diphtheria, tetanus, pertussis)
    Poliomyelitis (IPV) | Poliomyelitis (IPV)
    Haemophilus influenzae typu b | Haemophilus influenzae type b
    Pneumokoki | Pneumococcus
    Meningokoki typu B | Meningococcus B
    Meningokoki typu C | Meningococcus C
    Meningokoki ACWY | Meningococcus ACWY
    Rotawirusy | Rotavirus
    Odra | Measles
    Świnka | Mumps
    Różyczka | Rubella
    MMR (odra, świnka, różyczka) | MMR (measles, mumps, rubella)
    Ospa wietrzna | Varicella
    Półpasiec | Herpes zoster
    Grypa sezonowa | Seasonal influenza
    Wirus brodawczaka ludzkiego (HPV) | Human papillomavirus (HPV)
    Kleszczowe zapalenie mózgu | Tick-borne encephalitis
    Wścieklizna | Rabies
    Dur brzuszny | Typhoid fever
    Żółta gorączka | Yellow fever
    Cholera | Cholera
    COVID-19 | COVID-19
    [en] DTaP/IPV/Hib/HepB (6-in-1)
    [en] DTaP/IPV (4-in-1 pre-school booster)
    [en] Td/IPV (3-in-1 teenage booster)
    [en] Tdap (pertussis in pregnancy)
    [en] MMRV (measles, mumps, rubella, varicella)
    [en] Hib/MenC
    [en] PCV (pneumococcal conjugate)
    [en] PPV23 (pneumococcal polysaccharide)
    [en] LAIV (live attenuated nasal influenza)
    [en] RSV (respiratory syncytial virus)
    [en] Japanese encephalitis
    [en] Hepatitis A and B combined
    [en] Hepatitis A and typhoid combined
    [en] Smallpox and mpox (MVA-BN)
    [en] Dengue
    [en] Chikungunya
PREPARATY | SUPPLEMENTS @prep
  ! Leki homeopatyczne | Homeopathic remedies => homeopathy
  Esencje kwiatowe Bacha | Bach flower remedies
    Agrimony (rzepik) | Agrimony
    Aspen (osika) | Aspen
    Beech (buk) | Beech
    Centaury (centuria) | Centaury
    Cerato (zawciąg) | Cerato
    Cherry Plum (śliwa wiśniowa) | Cherry Plum
    Chestnut Bud (pąk kasztanowca) | Chestnut Bud
    Chicory (cykoria) | Chicory
    Clematis (powojnik) | Clematis
    Crab Apple (dzika jabłoń) | Crab Apple
    Elm (wiąz) | Elm
    Gentian (goryczka) | Gentian
    Gorse (kolcolist) | Gorse
    Heather (wrzos) | Heather
    Holly (ostrokrzew) | Holly
    Honeysuckle (wiciokrzew) | Honeysuckle
    Hornbeam (grab) | Hornbeam
    Impatiens (niecierpek) | Impatiens
    Larch (modrzew) | Larch
    Mimulus (kroplik) | Mimulus
    Mustard (gorczyca) | Mustard
    Oak (dąb) | Oak
    Olive (oliwka) | Olive
    Pine (sosna) | Pine
    Red Chestnut (kasztanowiec czerwony) | Red Chestnut
    Rock Rose (posłonek) | Rock Rose
    Rock Water (woda źródlana) | Rock Water
    Scleranthus (czerwiec) | Scleranthus
    Star of Bethlehem (śniedek) | Star of Bethlehem
    Sweet Chestnut (kasztan jadalny) | Sweet Chestnut
    Vervain (werbena) | Vervain
    Vine (winorośl) | Vine
    Walnut (orzech włoski) | Walnut
    Water Violet (okrężnica) | Water Violet
    White Chestnut (kasztanowiec biały) | White Chestnut
    Wild Oat (stokłosa) | Wild Oat
    Wild Rose (dzika róża) | Wild Rose
    Willow (wierzba) | Willow
    Rescue Remedy (mieszanka ratunkowa) | Rescue Remedy
  Preparaty ziołowe | Herbal preparations
    Pokrzywa zwyczajna | Stinging nettle
    Skrzyp polny | Field horsetail
    Mniszek lekarski | Dandelion
    Ostropest plamisty | Milk thistle
    Karczoch zwyczajny | Artichoke
    Melisa lekarska | Lemon balm
    Mięta pieprzowa | Peppermint
    Rumianek pospolity | Chamomile
    Szałwia lekarska | Sage
    Tymianek właściwy | Thyme
    Dziurawiec zwyczajny | St John's wort
    Kozłek lekarski | Valerian
    Jeżówka purpurowa | Purple coneflower
    Czystek | Rockrose
    Żeń-szeń | Ginseng
    Ashwagandha | Ashwagandha
    Różeniec górski | Roseroot
    Miłorząb japoński | Ginkgo
    Głóg | Hawthorn
    Lukrecja gładka | Liquorice
    Czosnek niedźwiedzi | Wild garlic
    Babka płesznik | Psyllium
    Czarnuszka siewna | Black cumin
    Koci pazur | Cat's claw
    Bylica roczna | Sweet wormwood
    Orzech czarny | Black walnut
    Goździkowiec wonny | Clove tree
    Czarny bez | Elderberry
  Suplementy diety | Dietary supplements
    Probiotyki | Probiotics
      Lactobacillus rhamnosus GG
      Lactobacillus acidophilus
      Lactobacillus plantarum
      Bifidobacterium longum
      Bifidobacterium bifidum
      Saccharomyces boulardii
    Koenzym Q10 | Coenzyme Q10
    Kwas alfa-liponowy | Alpha-lipoic acid
    Chlorella | Chlorella
    Spirulina | Spirulina
    Kolagen | Collagen
    Glukozamina | Glucosamine
    Chondroityna | Chondroitin
    Metylosulfonylometan (MSM) | Methylsulfonylmethane (MSM)
    Kurkumina | Curcumin
    Resweratrol | Resveratrol
    Kwercetyna | Quercetin
    N-acetylocysteina | N-acetylcysteine
    Glutation | Glutathione
    Lecytyna | Lecithin
    Tran | Cod liver oil
    Zeolit | Zeolite
    Bentonit | Bentonite
    Węgiel aktywny | Activated charcoal
    Laktoferyna | Lactoferrin
    Siara bydlęca | Bovine colostrum
    Luteina | Lutein
    Astaksantyna | Astaxanthin
STRUKTURY KOMORKOWE | CELLULAR STRUCTURES @cell
  Błona komórkowa | Cell membrane
    Dwuwarstwa lipidowa | Lipid bilayer
    Fosfolipidy błonowe | Membrane phospholipids
      Fosfatydylocholina | Phosphatidylcholine
      Fosfatydyloseryna | Phosphatidylserine
      Fosfatydyloetanoloamina | Phosphatidylethanolamine
      Sfingomielina | Sphingomyelin
    Cholesterol błonowy | Membrane cholesterol
    Glikokaliks | Glycocalyx
    Kanały jonowe | Ion channels
      Kanał sodowy | Sodium channel
      Kanał potasowy | Potassium channel
      Kanał wapniowy | Calcium channel
      Kanał chlorkowy | Chloride channel
    Pompa sodowo-potasowa | Sodium-potassium pump
    Receptory błonowe | Membrane receptors
    Akwaporyny | Aquaporins
    Tratwy lipidowe | Lipid rafts
  Jądro komórkowe | Nucleus
    Otoczka jądrowa | Nuclear envelope
    Pory jądrowe | Nuclear pores
    Chromatyna | Chromatin
      Euchromatyna | Euchromatin
      Heterochromatyna | Heterochromatin
    Jąderko | Nucleolus
    Chromosomy | Chromosomes => chromosomes
    Telomery | Telomeres
    Histony | Histones
    Kwas deoksyrybonukleinowy (DNA) | Deoxyribonucleic acid (DNA)
    Kwas rybonukleinowy (RNA) | Ribonucleic acid (RNA)
  Mitochondria | Mitochondria
    Błona zewnętrzna mitochondrium | Outer mitochondrial membrane
    Błona wewnętrzna mitochondrium | Inner mitochondrial membrane
    Grzebienie mitochondrialne | Mitochondrial cristae
    Macierz mitochondrialna | Mitochondrial matrix
    Mitochondrialne DNA | Mitochondrial DNA
    Łańcuch oddechowy | Respiratory chain
      Kompleks I (dehydrogenaza NADH) | Complex I (NADH dehydrogenase)
      Kompleks II (dehydrogenaza bursztynianowa) | Complex II (succinate dehydrogenase)
      Kompleks III (cytochrom bc1) | Complex III (cytochrome bc1)
      Kompleks IV (oksydaza cytochromowa) | Complex IV (cytochrome c oxidase)
      Kompleks V (syntaza ATP) | Complex V (ATP synthase)
    Cykl Krebsa | Krebs cycle
    Beta-oksydacja kwasów tłuszczowych | Fatty acid beta-oxidation
  Retikulum endoplazmatyczne | Endoplasmic reticulum
    Retikulum szorstkie | Rough endoplasmic reticulum
    Retikulum gładkie | Smooth endoplasmic reticulum
    Retikulum sarkoplazmatyczne | Sarcoplasmic reticulum
  Aparat Golgiego | Golgi apparatus
    Cysterny cis | Cis cisternae
    Cysterny środkowe | Medial cisternae
    Cysterny trans | Trans cisternae
    Pęcherzyki transportujące | Transport vesicles
    Pęcherzyki wydzielnicze | Secretory vesicles
  Lizosomy | Lysosomes
    Hydrolazy kwaśne | Acid hydrolases
    Autofagia | Autophagy
    Endosomy | Endosomes
    Fagosomy | Phagosomes
  Peroksysomy | Peroxisomes
    Katalaza peroksysomalna | Peroxisomal catalase
    Oksydazy peroksysomalne | Peroxisomal oxidases
    Synteza plazmalogenów | Plasmalogen synthesis
  Rybosomy | Ribosomes
    Podjednostka mała 40S | Small subunit 40S
    Podjednostka duża 60S | Large subunit 60S
    Polisomy | Polysomes
    Rybosomy mitochondrialne | Mitochondrial ribosomes
  Cytoszkielet | Cytoskeleton
    Mikrotubule | Microtubules
    Mikrofilamenty aktynowe | Actin microfilaments
    Filamenty pośrednie | Intermediate filaments
      Keratyny | Keratins
      Wimentyna | Vimentin
      Desmina | Desmin
      Neurofilamenty | Neurofilaments
      Laminy jądrowe | Nuclear lamins
    Centrosom | Centrosome
    Centriole | Centrioles
    Rzęski | Cilia
    Wici | Flagella
  Połączenia międzykomórkowe | Cell junctions
    Połączenia ścisłe | Tight junctions
      Zonulina | Zonulin
      Okludyna | Occludin
      Klaudyny | Claudins
    Desmosomy | Desmosomes
    Hemidesmosomy | Hemidesmosomes
    Połączenia szczelinowe | Gap junctions
    Połączenia zwierające | Adherens junctions
OGNISKA ZAKAŹNE  | INFECTIOUS FOCI @microbe
  Bakterie | Bacteria
    Bakterie Gram-dodatnie | Gram-positive bacteria
      Staphylococcus aureus
      Staphylococcus epidermidis
      Streptococcus pyogenes
      Streptococcus pneumoniae
      Streptococcus mutans
      Streptococcus agalactiae
      Enterococcus faecalis
      Clostridioides difficile
      Clostridium tetani
      Clostridium perfringens
      Listeria monocytogenes
      Corynebacterium diphtheriae
      Bacillus cereus
      Propionibacterium acnes
    Bakterie Gram-ujemne | Gram-negative bacteria
      Escherichia coli
      Klebsiella pneumoniae
      Proteus mirabilis
      Pseudomonas aeruginosa
      Helicobacter pylori
      Salmonella enteritidis
      Salmonella typhi
      Shigella sonnei
      Campylobacter jejuni
      Yersinia enterocolitica
      Neisseria meningitidis
      Neisseria gonorrhoeae
      Haemophilus influenzae
      Bordetella pertussis
      Legionella pneumophila
      Porphyromonas gingivalis
      Moraxella catarrhalis
    Bakterie atypowe | Atypical bacteria
      Chlamydia trachomatis
      Chlamydophila pneumoniae
      Mycoplasma pneumoniae
      Mycoplasma hominis
      Ureaplasma urealyticum
      Borrelia burgdorferi
      Borrelia afzelii
      Borrelia garinii
      Bartonella henselae
      Rickettsia rickettsii
      Treponema pallidum
      Mycobacterium tuberculosis
      Mycobacterium avium
      Coxiella burnetii
      Anaplasma phagocytophilum
  Wirusy | Viruses
    Herpeswirusy | Herpesviruses
      Wirus opryszczki HSV-1 | Herpes simplex virus HSV-1
      Wirus opryszczki HSV-2 | Herpes simplex virus HSV-2
      Wirus ospy wietrznej i półpaśca (VZV) | Varicella-zoster virus (VZV)
      Wirus Epsteina-Barr (EBV) | Epstein-Barr virus (EBV)
      Cytomegalowirus (CMV) | Cytomegalovirus (CMV)
      Herpeswirus HHV-6 | Human herpesvirus 6 (HHV-6)
      Herpeswirus HHV-7 | Human herpesvirus 7 (HHV-7)
      Herpeswirus HHV-8 | Human herpesvirus 8 (HHV-8)
    Wirusy zapalenia wątroby | Hepatitis viruses
      Wirus HAV | Hepatitis A virus
      Wirus HBV | Hepatitis B virus
      Wirus HCV | Hepatitis C virus
      Wirus HDV | Hepatitis D virus
      Wirus HEV | Hepatitis E virus
    Wirusy oddechowe | Respiratory viruses
      Wirus grypy A | Influenza A virus
      Wirus grypy B | Influenza B virus
      Syncytialny wirus oddechowy (RSV) | Respiratory syncytial virus (RSV)
      Adenowirusy | Adenoviruses
      Rinowirusy | Rhinoviruses
      Koronawirusy sezonowe | Seasonal coronaviruses
      SARS-CoV-2
      Wirusy paragrypy | Parainfluenza viruses
      Metapneumowirus | Metapneumovirus
    Wirusy przewodu pokarmowego | Enteric viruses
      Coxsackie A | Coxsackievirus A
      Coxsackie B | Coxsackievirus B
      Echowirusy | Echoviruses
      Norowirusy | Noroviruses
      Rotawirusy | Rotaviruses
      Astrowirusy | Astroviruses
    Inne wirusy | Other viruses
      Wirus brodawczaka ludzkiego (HPV) | Human papillomavirus (HPV)
      Ludzki wirus niedoboru odporności (HIV) | Human immunodeficiency virus (HIV)
      Wirus odry | Measles virus
      Wirus świnki | Mumps virus
      Wirus różyczki | Rubella virus
      Parwowirus B19 | Parvovirus B19
      Wirus kleszczowego zapalenia mózgu | Tick-borne encephalitis virus
      Wirus polio | Poliovirus
  Grzyby | Fungi
    Drożdżaki | Yeasts
      Candida albicans
      Candida glabrata
      Candida krusei
      Candida tropicalis
      Candida parapsilosis
      Cryptococcus neoformans
      Malassezia furfur
      Geotrichum candidum
    Pleśnie chorobotwórcze | Pathogenic moulds
      Aspergillus flavus
      Aspergillus fumigatus
      Aspergillus niger
      Mucor circinelloides
      Rhizopus oryzae
    Dermatofity | Dermatophytes
      Trichophyton rubrum
      Trichophyton mentagrophytes
      Microsporum canis
      Epidermophyton floccosum
    Pneumocystis jirovecii
  Pasożyty | Parasites
    Pierwotniaki | Protozoa
      Giardia lamblia
      Entamoeba histolytica
      Toxoplasma gondii
      Trichomonas vaginalis
      Cryptosporidium parvum
      Blastocystis hominis
      Babesia microti
      Plasmodium falciparum
      Leishmania donovani
    Nicienie | Roundworms
      Ascaris lumbricoides (glista ludzka) | Ascaris lumbricoides (large roundworm)
      Enterobius vermicularis (owsik ludzki) | Enterobius vermicularis (pinworm)
      Toxocara canis
      Toxocara cati
      Trichinella spiralis (włosień kręty) | Trichinella spiralis (trichina worm)
      Trichuris trichiura (włosogłówka) | Trichuris trichiura (whipworm)
      Ancylostoma duodenale (tęgoryjec) | Ancylostoma duodenale (hookworm)
      Strongyloides stercoralis
      Anisakis simplex
      Dirofilaria repens
    Tasiemce | Tapeworms
      Taenia saginata (tasiemiec nieuzbrojony) | Taenia saginata (beef tapeworm)
      Taenia solium (tasiemiec uzbrojony) | Taenia solium (pork tapeworm)
      Diphyllobothrium latum (bruzdogłowiec szeroki) | Diphyllobothrium latum (fish tapeworm)
      Echinococcus granulosus
      Echinococcus multilocularis
      Hymenolepis nana
    Przywry | Flukes
      Fasciola hepatica (motylica wątrobowa) | Fasciola hepatica (liver fluke)
      Opisthorchis felineus (przywra kocia) | Opisthorchis felineus (cat liver fluke)
      Schistosoma mansoni
      Clonorchis sinensis
    Stawonogi | Arthropods
      Demodex folliculorum (nużeniec) | Demodex folliculorum (eyelash mite)
      Sarcoptes scabiei (świerzbowiec) | Sarcoptes scabiei (itch mite)
      Pediculus humanus capitis (wesz głowowa) | Pediculus humanus capitis (head louse)
      Ixodes ricinus (kleszcz pospolity) | Ixodes ricinus (castor bean tick)
  Ogniska zapalne | Inflammatory foci @focus
    Zęby | Teeth
      Ząb martwy | Dead tooth
      Ziarniniak okołowierzchołkowy | Periapical granuloma
      Torbiel korzeniowa | Radicular cyst
      Zapalenie przyzębia | Periodontitis
      Ząb zatrzymany | Impacted tooth
      Zębodół po ekstrakcji | Extraction socket
      Leczenie kanałowe | Root canal treatment
    Migdałki | Tonsils
      Migdałki podniebienne | Palatine tonsils
      Migdałek gardłowy | Adenoid
      Loża po tonsillektomii | Tonsillectomy bed
    Zatoki przynosowe | Paranasal sinuses
      Zatoka szczękowa | Maxillary sinus
      Zatoka czołowa | Frontal sinus
      Komórki sitowe | Ethmoid cells
      Zatoka klinowa | Sphenoid sinus
    Ucho środkowe | Middle ear
    Wyrostek robaczkowy | Appendix
    Pęcherzyk żółciowy | Gallbladder
    Jelita | Intestines
    Drogi moczowe | Urinary tract
    Gruczoł krokowy | Prostate gland
    Przydatki | Uterine adnexa
    Oskrzela | Bronchi
    Skóra | Skin
"""

# ---------------------------------------------------------------------------
# Generated vocabulary
# ---------------------------------------------------------------------------

HOMEOPATHIC_REMEDIES = """
Abies nigra; Abrotanum; Aconitum napellus; Actaea racemosa; Aesculus hippocastanum;
Aethusa cynapium; Agaricus muscarius; Agnus castus; Allium cepa; Aloe socotrina;
Alumina; Ambra grisea; Ammonium carbonicum; Ammonium muriaticum; Anacardium orientale;
Antimonium crudum; Antimonium tartaricum; Apis mellifica; Argentum metallicum;
Argentum nitricum; Arnica montana; Arsenicum album; Arsenicum iodatum; Arum triphyllum;
Asa foetida; Aurum metallicum; Aurum muriaticum; Avena sativa; Badiaga;
Baptisia tinctoria; Baryta carbonica; Baryta muriatica; Belladonna; Bellis perennis;
Berberis vulgaris; Borax; Bovista; Bromum; Bryonia alba; Cactus grandiflorus;
Cadmium sulphuricum; Caladium seguinum; Calcarea carbonica; Calcarea fluorica;
Calcarea phosphorica; Calcarea sulphurica; Calendula officinalis; Camphora; Cantharis;
Capsicum annuum; Carbo animalis; Carbo vegetabilis; Carduus marianus;
Caulophyllum thalictroides; Causticum; Ceanothus americanus; Chamomilla;
Chelidonium majus; China officinalis; Cicuta virosa; Cina; Cinnabaris; Cocculus indicus;
Coccus cacti; Coffea cruda; Colchicum autumnale; Collinsonia canadensis; Colocynthis;
Conium maculatum; Crataegus oxyacantha; Crocus sativus; Croton tiglium;
Cuprum metallicum; Cyclamen europaeum; Digitalis purpurea; Dioscorea villosa;
Drosera rotundifolia; Dulcamara; Echinacea angustifolia; Equisetum hyemale;
Eupatorium perfoliatum; Euphrasia officinalis; Ferrum metallicum; Ferrum phosphoricum;
Fluoricum acidum; Gelsemium sempervirens; Glonoinum; Graphites; Hamamelis virginiana;
Helleborus niger; Hepar sulphuris; Hydrastis canadensis; Hyoscyamus niger;
Hypericum perforatum; Ignatia amara; Iodum; Ipecacuanha; Iris versicolor;
Kalium bichromicum; Kalium bromatum; Kalium carbonicum; Kalium iodatum;
Kalium muriaticum; Kalium phosphoricum; Kalium sulphuricum; Kalmia latifolia;
Kreosotum; Lac caninum; Lachesis mutus; Ledum palustre; Lilium tigrinum;
Lycopodium clavatum; Magnesium carbonicum; Magnesium muriaticum;
Magnesium phosphoricum; Manganum aceticum; Medorrhinum; Mercurius corrosivus;
Mercurius solubilis; Mercurius dulcis; Mezereum; Millefolium; Moschus; Murex purpurea;
Muriaticum acidum; Naja tripudians; Natrium carbonicum; Natrium muriaticum;
Natrium phosphoricum; Natrium sulphuricum; Nitricum acidum; Nux moschata; Nux vomica;
Oleander; Opium; Paeonia officinalis; Petroleum; Phosphoricum acidum; Phosphorus;
Phytolacca decandra; Picricum acidum; Platinum metallicum; Plumbum metallicum;
Podophyllum peltatum; Psorinum; Pulsatilla pratensis; Pyrogenium; Ranunculus bulbosus;
Rhododendron chrysanthum; Rhus toxicodendron; Rumex crispus; Ruta graveolens;
Sabadilla; Sabal serrulata; Sabina; Sambucus nigra; Sanguinaria canadensis;
Sarsaparilla; Secale cornutum; Selenium; Sepia officinalis; Silicea; Spigelia anthelmia;
Spongia tosta; Stannum metallicum; Staphysagria; Sticta pulmonaria; Stramonium;
Sulphur; Sulphuricum acidum; Symphytum officinale; Syphilinum; Tabacum;
Tarentula hispanica; Terebinthina; Teucrium marum; Thuja occidentalis; Tuberculinum;
Urtica urens; Valeriana officinalis; Veratrum album; Veratrum viride; Viburnum opulus;
Vipera berus; Zincum metallicum; Zincum valerianicum
"""

# Potency sets of the remedies list: wide, medium and short.
REMEDY_POTENCIES = {
    12: ["D3", "D4", "D6", "D12", "D30", "D200", "C5", "C9", "C15", "C30", "C200", "C1000"],
    9: ["D4", "D6", "D12", "D30", "C5", "C9", "C15", "C30", "C200"],
    6: ["D6", "D12", "D30", "C9", "C30", "C200"],
}


def spread(n, k):
    """k indices out of range(n), evenly spread, in ascending order."""
    assert 0 <= k <= n, (n, k)
    return [((2 * j + 1) * n) // (2 * k) for j in range(k)]


def homeopathy(lang):
    remedies = [r.strip() for r in HOMEOPATHIC_REMEDIES.replace("\n", " ").split(";")]
    remedies = [r for r in remedies if r]
    assert len(set(remedies)) == len(remedies)
    r = len(remedies)
    # 12a + 9b + 6c == LARGEST_LEVEL with a + b + c == r
    assert LARGEST_LEVEL % 3 == 0
    rest = LARGEST_LEVEL // 3 - 2 * r          # 2a + b
    a = rest // 3
    b = rest - 2 * a
    c = r - a - b
    assert a >= 0 and b >= 0 and c >= 0, (a, b, c)
    wide = set(spread(r, a))
    others = [i for i in range(r) if i not in wide]
    medium = {others[i] for i in spread(len(others), b)}
    labels = []
    for i, name in enumerate(remedies):
        size = 12 if i in wide else 9 if i in medium else 6
        labels.extend(f"{name} {p}" for p in REMEDY_POTENCIES[size])
    assert len(labels) == LARGEST_LEVEL
    return [(label, None) for label in labels]


POINT_NAMES = {
    "LU": {1: "Zhongfu", 2: "Yunmen", 3: "Tianfu", 4: "Xiabai", 5: "Chize", 6: "Kongzui",
           7: "Lieque", 8: "Jingqu", 9: "Taiyuan", 10: "Yuji", 11: "Shaoshang"},
    "LI": {1: "Shangyang", 2: "Erjian", 3: "Sanjian", 4: "Hegu", 5: "Yangxi", 6: "Pianli",
           7: "Wenliu", 8: "Xialian", 9: "Shanglian", 10: "Shousanli", 11: "Quchi",
           12: "Zhouliao", 13: "Shouwuli", 14: "Binao", 15: "Jianyu", 16: "Jugu",
           17: "Tianding", 18: "Futu", 19: "Kouheliao", 20: "Yingxiang"},
    "ST": {1: "Chengqi", 2: "Sibai", 3: "Juliao", 4: "Dicang", 5: "Daying", 6: "Jiache",
           7: "Xiaguan", 8: "Touwei", 9: "Renying", 25: "Tianshu", 34: "Liangqiu",
           35: "Dubi", 36: "Zusanli", 37: "Shangjuxu", 40: "Fenglong", 41: "Jiexi",
           44: "Neiting", 45: "Lidui"},
    "SP": {1: "Yinbai", 2: "Dadu", 3: "Taibai", 4: "Gongsun", 5: "Shangqiu", 6: "Sanyinjiao",
           9: "Yinlingquan", 10: "Xuehai", 21: "Dabao"},
    "HT": {1: "Jiquan", 3: "Shaohai", 5: "Tongli", 7: "Shenmen", 9: "Shaochong"},
    "SI": {1: "Shaoze", 3: "Houxi", 19: "Tinggong"},
    "BL": {1: "Jingming", 2: "Zanzhu", 10: "Tianzhu", 11: "Dazhu", 13: "Feishu", 15: "Xinshu",
           17: "Geshu", 18: "Ganshu", 20: "Pishu", 23: "Shenshu", 40: "Weizhong",
           57: "Chengshan", 60: "Kunlun", 67: "Zhiyin"},
    "KI": {1: "Yongquan", 3: "Taixi", 6: "Zhaohai", 7: "Fuliu", 27: "Shufu"},
    "PC": {6: "Neiguan", 7: "Daling", 8: "Laogong", 9: "Zhongchong"},
    "TE": {5: "Waiguan", 17: "Yifeng", 23: "Sizhukong"},
    "GB": {1: "Tongziliao", 20: "Fengchi", 21: "Jianjing", 30: "Huantiao", 34: "Yanglingquan",
           39: "Xuanzhong", 41: "Zulinqi", 44: "Zuqiaoyin"},
    "LR": {1: "Dadun", 2: "Xingjian", 3: "Taichong", 13: "Zhangmen", 14: "Qimen"},
    "GV": {4: "Mingmen", 14: "Dazhui", 16: "Fengfu", 20: "Baihui", 24: "Shenting",
           26: "Shuigou"},
    "CV": {4: "Guanyuan", 6: "Qihai", 8: "Shenque", 12: "Zhongwan", 17: "Shanzhong",
           22: "Tiantu", 24: "Chengjiang"},
}


def points(lang, code, count):
    names = POINT_NAMES.get(code, {})
    # points of the two midline vessels have no sides
    family = "midline" if code in ("GV", "CV") else None
    out = []
    for n in range(1, int(count) + 1):
        label = f"{code} {n}"
        if n in names:
            label += " " + names[n]
        out.append((label, family))
    return out


TOOTH_QUADRANTS = [
    ("Łuk górny prawy (1)", "Upper right quadrant (1)"),
    ("Łuk górny lewy (2)", "Upper left quadrant (2)"),
    ("Łuk dolny lewy (3)", "Lower left quadrant (3)"),
    ("Łuk dolny prawy (4)", "Lower right quadrant (4)"),
]
TOOTH_NAMES = [
    ("siekacz przyśrodkowy", "central incisor"),
    ("siekacz boczny", "lateral incisor"),
    ("kieł", "canine"),
    ("pierwszy przedtrzonowiec", "first premolar"),
    ("drugi przedtrzonowiec", "second premolar"),
    ("pierwszy trzonowiec", "first molar"),
    ("drugi trzonowiec", "second molar"),
    ("trzeci trzonowiec (ząb mądrości)", "third molar (wisdom tooth)"),
]


def teeth(lang):
    li = 0 if lang == "pl" else 1
    word = "Ząb" if lang == "pl" else "Tooth"
    out = []
    for q, quadrant in enumerate(TOOTH_QUADRANTS, start=1):
        kids = [(f"{word} {q}{t} – {name[li]}", "tooth")
                for t, name in enumerate(TOOTH_NAMES, start=1)]
        out.append((quadrant[li], kids))
    return out


def chromosomes(lang):
    word = "Chromosom" if lang == "pl" else "Chromosome"
    return [(f"{word} {n}", None) for n in list(range(1, 23)) + ["X", "Y"]]


GENERATORS = {
    "homeopathy": homeopathy,
    "points": points,
    "teeth": teeth,
    "chromosomes": chromosomes,
}

# ---------------------------------------------------------------------------
# Systematic subdivisions
#
# An axis is a list of values (Polish, English); values are taken in the
# order of preference given by "prefer" and always shown in list order.
# "join" tells how a value is put after the item's name.
# ---------------------------------------------------------------------------


def axis(pairs, join="dash", prefer=None):
    return {"values": pairs, "join": join, "prefer": prefer or list(range(len(pairs)))}


def same(*words):
    return [(w, w) for w in words]


# Potencies: decimal (D), centesimal (C) and fifty-millesimal (LM) scales,
# shown in that order, taken by how often they are used.
POTENCY_NAMES = (
    ["D1", "D2", "D3", "D4", "D5", "D6", "D8", "D10", "D12", "D15", "D20", "D23", "D30",
     "D60", "D100", "D200", "D1000"]
    + ["C1", "C2", "C3", "C4", "C5", "C6", "C7", "C9", "C12", "C15", "C30", "C60", "C100",
       "C200", "C1000"]
    + [f"LM{i}" for i in range(1, 19)])
POTENCY_PREFERENCE = [
    "D6", "D12", "C30", "D30", "C200", "D4", "C12", "D3", "C6", "D200", "C1000", "LM1",
    "D1000", "C9", "LM2", "D2", "C15", "LM3", "D8", "C5", "LM4", "D10", "C7", "LM5", "D15",
    "C3", "LM6", "D20", "C4", "LM7", "D60", "C60", "LM8", "D100", "C100", "LM9", "D1", "C2",
    "LM10", "D5", "C1", "LM11", "D23", "LM12", "LM13", "LM14", "LM15", "LM16", "LM17",
    "LM18"]
assert sorted(POTENCY_PREFERENCE) == sorted(POTENCY_NAMES)

AXES = {
    "side": axis([("strona prawa", "right side"), ("strona lewa", "left side"),
                  ("obustronnie", "both sides")]),
    "part": axis([
        ("część górna", "upper part"), ("część środkowa", "middle part"),
        ("część dolna", "lower part"), ("część przednia", "anterior part"),
        ("część tylna", "posterior part"), ("część przyśrodkowa", "medial part"),
        ("część boczna", "lateral part")]),
    "tissue": axis([
        ("ukrwienie", "blood supply"), ("unerwienie", "innervation"),
        ("odpływ chłonny", "lymphatic drainage"), ("tkanka łączna", "connective tissue"),
        ("tkanka tłuszczowa", "adipose tissue"), ("komórki odpornościowe", "immune cells"),
        ("mikrokrążenie", "microcirculation"), ("przestrzeń śródmiąższowa", "interstitium"),
        ("macierz zewnątrzkomórkowa", "extracellular matrix")]),
    "state": axis([
        ("stan zapalny ostry", "acute inflammation"),
        ("stan zapalny przewlekły", "chronic inflammation"),
        ("przekrwienie", "congestion"), ("obrzęk", "oedema"),
        ("zwyrodnienie", "degeneration"), ("zwłóknienie", "fibrosis"),
        ("zanik", "atrophy"), ("przerost", "hypertrophy"),
        ("osłabienie funkcji", "reduced function"),
        ("nadmierna aktywność", "overactivity"),
        ("stan po urazie", "post-traumatic state"),
        ("stan po zabiegu", "post-operative state")]),
    "intensity": axis([
        ("nasilenie minimalne", "minimal degree"), ("nasilenie łagodne", "mild degree"),
        ("nasilenie umiarkowane", "moderate degree"), ("nasilenie znaczne", "marked degree")]),
    "toothpart": axis([
        ("korona", "crown"), ("szyjka", "neck"), ("korzeń", "root"), ("miazga", "pulp"),
        ("ozębna", "periodontal ligament"), ("dziąsło", "gum")]),
    "lat_side": axis(same("latus dextrum", "latus sinistrum", "bilateraliter")),
    "lat_part": axis(same("pars superior", "pars media", "pars inferior", "pars anterior",
                          "pars posterior", "pars medialis", "pars lateralis")),
    "lat_tissue": axis(same("vasa sanguinea", "nervi", "vasa lymphatica",
                            "textus connectivus", "textus adiposus", "microcirculatio",
                            "interstitium", "matrix extracellularis")),
    "lat_state": axis(same("inflammatio acuta", "inflammatio chronica", "hyperaemia",
                           "oedema", "degeneratio", "fibrosis", "atrophia", "hypertrophia",
                           "hypofunctio", "hyperfunctio", "status post traumam",
                           "status post operationem")),
    "lat_grade": axis(same("gradus minimus", "gradus levis", "gradus medius",
                           "gradus gravis")),
    "potency": axis(same(*POTENCY_NAMES), join="space",
                    prefer=[POTENCY_NAMES.index(p) for p in POTENCY_PREFERENCE]),
    "dosing": axis([
        ("dawka jednorazowa", "single dose"), ("raz dziennie", "once daily"),
        ("dwa razy dziennie", "twice daily"), ("trzy razy dziennie", "three times daily"),
        ("co drugi dzień", "every other day"), ("raz w tygodniu", "once weekly"),
        ("dwa razy w tygodniu", "twice weekly"), ("doraźnie", "as needed")]),
    "reaction": axis([
        ("nadwrażliwość natychmiastowa", "immediate hypersensitivity"),
        ("nadwrażliwość opóźniona", "delayed hypersensitivity"),
        ("nietolerancja", "intolerance"), ("reakcja krzyżowa", "cross-reaction"),
        ("uczulenie kontaktowe", "contact sensitisation"),
        ("uczulenie wziewne", "inhalant sensitisation"),
        ("reakcja skórna", "skin reaction"),
        ("reakcja po wysiłku", "exercise-induced reaction")]),
    "exposure": axis([
        ("ekspozycja ostra", "acute exposure"), ("ekspozycja przewlekła", "chronic exposure"),
        ("odkładanie w tkankach", "tissue deposits"),
        ("obciążenie prenatalne", "prenatal burden"),
        ("narażenie zawodowe", "occupational exposure"),
        ("detoksykacja", "detoxification")]),
    "balance": axis([
        ("niedobór", "deficiency"), ("nadmiar", "excess"),
        ("zaburzenia wchłaniania", "malabsorption"),
        ("zaburzenia transportu", "transport disorder"),
        ("zaburzenia wykorzystania", "utilisation disorder"),
        ("zwiększone zapotrzebowanie", "increased requirement")]),
    "regulation": axis([
        ("niedobór", "deficiency"), ("nadmiar", "excess"),
        ("oporność receptorów", "receptor resistance"),
        ("zaburzony rytm wydzielania", "disturbed secretion rhythm"),
        ("zaburzenia syntezy", "impaired synthesis"),
        ("zaburzenia rozkładu", "impaired breakdown")]),
    "dose": axis([
        ("dawka podstawowa 1", "primary dose 1"), ("dawka podstawowa 2", "primary dose 2"),
        ("dawka podstawowa 3", "primary dose 3"), ("dawka przypominająca", "booster dose")]),
    "vreaction": axis([
        ("odczyn miejscowy", "local reaction"), ("odczyn ogólny", "systemic reaction"),
        ("obciążenie poszczepienne", "post-vaccination burden"),
        ("stan po szczepieniu bez objawów", "uneventful post-vaccination state")]),
    "form": axis([
        ("krople", "drops"), ("tabletki", "tablets"), ("kapsułki", "capsules"),
        ("proszek", "powder"), ("globulki", "globules"), ("maść", "ointment"),
        ("czopki", "suppositories"), ("ampułki", "ampoules")]),
    "cellstate": axis([
        ("uszkodzenie oksydacyjne", "oxidative damage"),
        ("zaburzenia funkcji", "impaired function"),
        ("obciążenie toksynami", "toxic burden"), ("regeneracja", "regeneration"),
        ("starzenie komórkowe", "cellular ageing")]),
    "celltype": axis([
        ("komórki nerwowe", "nerve cells"), ("komórki mięśniowe", "muscle cells"),
        ("hepatocyty", "hepatocytes"), ("komórki nabłonkowe", "epithelial cells"),
        ("komórki odpornościowe", "immune cells"), ("krwinki czerwone", "red blood cells"),
        ("fibroblasty", "fibroblasts")]),
    "infection": axis([
        ("zakażenie ostre", "acute infection"), ("zakażenie przewlekłe", "chronic infection"),
        ("zakażenie utajone", "latent infection"),
        ("stan po zakażeniu", "post-infectious state"), ("nosicielstwo", "carrier state"),
        ("toksyny i metabolity", "toxins and metabolites"),
        ("reaktywacja", "reactivation"), ("kolonizacja", "colonisation")]),
    "location": axis([
        ("drogi oddechowe", "respiratory tract"), ("przewód pokarmowy", "digestive tract"),
        ("układ moczowo-płciowy", "genitourinary tract"),
        ("skóra i błony śluzowe", "skin and mucosa"), ("układ nerwowy", "nervous system"),
        ("stawy", "joints"), ("krew", "blood"), ("jama ustna", "oral cavity")]),
    "emintensity": axis([
        ("nasilenie łagodne", "mild intensity"), ("nasilenie umiarkowane", "moderate intensity"),
        ("nasilenie silne", "strong intensity"), ("nasilenie skrajne", "extreme intensity")]),
    "period": axis([
        ("okres obecny", "present"), ("okres dorosłości", "adulthood"),
        ("okres dojrzewania", "adolescence"), ("okres dzieciństwa", "childhood"),
        ("okres prenatalny", "prenatal period"),
        ("przekaz międzypokoleniowy", "intergenerational transmission")]),
    "relation": axis([
        ("wobec siebie", "towards oneself"), ("wobec partnera", "towards partner"),
        ("wobec rodziców", "towards parents"), ("wobec dzieci", "towards children"),
        ("w pracy", "at work"), ("w otoczeniu", "in social settings")]),
    "body": axis([
        ("napięcie mięśni", "muscle tension"), ("zaburzenia snu", "sleep disturbance"),
        ("dolegliwości trawienne", "digestive complaints"),
        ("kołatanie serca", "palpitations"), ("bóle głowy", "headaches"),
        ("zmęczenie", "fatigue")]),
    "energy": axis([
        ("nadmiar energii", "excess energy"), ("niedobór energii", "energy deficiency"),
        ("blokada przepływu", "blocked flow"), ("zastój", "stagnation")]),
    "chakrastate": axis([
        ("nadaktywna", "overactive"), ("niedoaktywna", "underactive"),
        ("zablokowana", "blocked"), ("zrównoważona", "balanced")]),
    "waveactivity": axis([
        ("aktywność podwyższona", "increased activity"),
        ("aktywność obniżona", "decreased activity"),
        ("zaburzona synchronizacja", "disturbed synchronisation"),
        ("przewaga w czuwaniu", "predominance when awake"),
        ("przewaga we śnie", "predominance during sleep")]),
    "region": axis([
        ("okolica czołowa", "frontal region"), ("okolica centralna", "central region"),
        ("okolica ciemieniowa", "parietal region"), ("okolica skroniowa", "temporal region"),
        ("okolica potyliczna", "occipital region")]),
    "toothstate": axis([
        ("próchnica", "caries"), ("zapalenie miazgi", "pulpitis"),
        ("zmiana okołowierzchołkowa", "periapical lesion"),
        ("leczenie kanałowe", "root canal treatment"), ("wypełnienie", "filling"),
        ("korona protetyczna", "prosthetic crown"), ("paradontoza", "periodontitis"),
        ("nadwrażliwość", "hypersensitivity"), ("stan po ekstrakcji", "post-extraction state")]),
    "duration": axis([
        ("od niedawna", "recent onset"), ("od miesięcy", "for months"),
        ("od lat", "for years"), ("nawracające", "recurrent"),
        ("od tygodni", "for weeks"), ("od dzieciństwa", "since childhood")]),
    "vtime": axis([
        ("w niemowlęctwie", "in infancy"), ("w dzieciństwie", "in childhood"),
        ("w wieku dorosłym", "in adulthood"), ("w ciąży", "during pregnancy")]),
    "source": axis([
        ("woda pitna", "drinking water"), ("żywność", "food"), ("powietrze", "air"),
        ("miejsce pracy", "workplace"), ("kosmetyki", "cosmetics"),
        ("wypełnienia dentystyczne", "dental fillings"), ("wnętrze domu", "indoor environment")]),
    "focusstate": axis([
        ("ognisko czynne", "active focus"), ("ognisko nieme", "silent focus"),
        ("ognisko przewlekłe", "chronic focus"), ("stan po leczeniu", "post-treatment state"),
        ("obciążenie toksyczne", "toxic burden"),
        ("wpływ na odległe narządy", "effect on distant organs")]),
    "burden": axis([
        ("obciążenie krótkotrwałe", "short-term burden"),
        ("obciążenie długotrwałe", "long-term burden"),
        ("obciążenie resztkowe", "residual burden"),
        ("zwiększona wrażliwość", "increased sensitivity")]),
}

FAMILIES = {
    # potency and dosing only where practitioners give them: allergens, toxins,
    # remedies and supplements, microbes
    "allergen": ["reaction", "intensity", "potency", "dosing"],
    "toxin": ["exposure", "source", "potency", "dosing"],
    "prep": ["form", "potency", "dosing"],
    "microbe": ["infection", "location", "intensity", "potency", "dosing"],
    # everything else is qualified in its own terms
    "latin": ["lat_side", "lat_part", "lat_tissue", "lat_state", "lat_grade"],
    "anat": ["side", "part", "tissue", "state", "intensity"],
    "tooth": ["toothpart", "toothstate", "intensity"],
    "emotion": ["emintensity", "period", "relation", "body", "duration"],
    "nutrient": ["balance", "intensity", "duration"],
    "regulator": ["regulation", "intensity", "duration"],
    "vaccine": ["dose", "vtime", "vreaction"],
    "cell": ["cellstate", "celltype", "intensity"],
    "meridian": ["side", "energy", "intensity", "duration"],
    "midline": ["energy", "intensity", "duration"],
    "chakra": ["chakrastate", "intensity", "duration"],
    "wave": ["waveactivity", "region"],
    "general": ["burden", "intensity", "duration"],
    "focus": ["focusstate", "side", "intensity", "duration"],
}
POTENCY_FAMILIES = ("allergen", "toxin", "prep", "microbe")
# Roots under which potencies may appear (homeopathic remedies included).
POTENCY_ROOTS = {
    "pl": ("ALERGENY", "TOKSYNY", "PREPARATY", "OGNISKA ZAKAŹNE "),
    "en": ("ALERGENS", "TOXINS", "SUPPLEMENTS", "INFECTIOUS FOCI"),
}
for _fam, _axes in FAMILIES.items():
    assert ("potency" in _axes or "dosing" in _axes) == (_fam in POTENCY_FAMILIES), _fam

SIDED_WORDS = ("prawy", "prawa", "prawe", "lewy", "lewa", "lewe", "right", "left",
               "dexter", "dextrum", "dextri", "sinister", "sinistrum", "sinistri")

LANGS = ("pl", "en")

# ---------------------------------------------------------------------------
# Tree
#
# One tree holds both catalogues: every item has its Polish and its English
# label, and the subdivisions are made once for both, so the two catalogues
# branch alike.  An item may exist in one catalogue only ("only"); an English
# grouping item is "transparent" in Polish: its children stand under its
# parent there.
# ---------------------------------------------------------------------------

class Node:
    __slots__ = ("label", "children", "axes", "stem", "keep", "fixed", "generated", "used",
                 "quals", "only", "transparent", "family")

    def __init__(self, label, axes=(), stem=None, keep=False, fixed=False, generated=False):
        if isinstance(label, str):
            label = {"pl": label, "en": label}
        self.label = dict(label)
        self.children = []
        self.axes = list(axes)
        self.stem = dict(stem) if stem is not None else {k: v.strip() for k, v in label.items()}
        self.keep = keep
        self.fixed = fixed
        self.generated = generated
        self.used = []          # axis value indices of generated children
        self.quals = []         # (axis, value index) from the nearest natural item down
        self.only = None        # "pl" or "en": the item exists in that catalogue only
        self.transparent = False
        self.family = None

    def can_expand(self):
        return not self.fixed and bool(self.axes)

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def pl_children(self):
        """Children as the Polish catalogue (the one the levels are filled by) sees them."""
        out = []
        for c in self.children:
            if c.transparent:
                out.extend(c.pl_children())
            elif c.only is None:
                out.append(c)
        return out


def natural_axes(family, label, fixed):
    if fixed or family is None:
        return []
    names = FAMILIES[family]
    low = (label["pl"] + " " + label["en"]).lower()
    if any(w in low.replace("(", " ").replace(")", " ").replace(",", " ").split()
           for w in SIDED_WORDS):
        names = [n for n in names if n not in ("side", "lat_side")]
    return names


def new_natural(label, family, keep=False, fixed=False):
    node = Node(label, natural_axes(family, label, fixed), keep=keep, fixed=fixed)
    node.family = family
    return node


def add_generated(parent, items, family):
    """items: [(labels by language, extra)]; extra is a family name, a list of
    items below, or None."""
    for label, extra in items:
        if isinstance(extra, list):
            node = new_natural(label, family)
            add_generated(node, extra, family)
        else:
            fam = extra if isinstance(extra, str) else family
            node = new_natural(label, fam)
        parent.children.append(node)


def bilingual(name, args):
    """Runs a generator for both languages and pairs its items."""
    made = {lang: GENERATORS[name](lang, *args) for lang in LANGS}

    def pair(pl, en):
        assert len(pl) == len(en), name
        out = []
        for (lp, xp), (le, xe) in zip(pl, en):
            if isinstance(xp, list):
                out.append(({"pl": lp, "en": le}, pair(xp, xe)))
            else:
                assert xp == xe
                out.append(({"pl": lp, "en": le}, xp))
        return out
    return pair(made["pl"], made["en"])


def parse_outline():
    top = Node("")
    # stack entries: (indent, node children attach to, family, skipping)
    stack = [(-1, top, None)]
    for raw in OUTLINE.split("\n"):
        if not raw.strip():
            continue
        indent = (len(raw) - len(raw.lstrip(" ")))
        assert indent % 2 == 0, raw
        indent //= 2
        while stack[-1][0] >= indent:
            stack.pop()
        _, parent, family = stack[-1]
        text = raw.strip()
        directive = None
        if " => " in text:
            text, directive = text.split(" => ")
        if " @" in text:
            text, fam = text.rsplit(" @", 1)
            assert fam in FAMILIES, fam
            family = fam
        keep = fixed = False
        only = group = None
        while True:
            if text.startswith("! "):
                keep, text = True, text[2:]
            elif text.startswith("# "):
                fixed, text = True, text[2:]
            elif text.startswith("[pl] ") or text.startswith("[en] "):
                only, text = text[1:3], text[5:]
            elif text.startswith("[en-group] "):
                group, text = "en", text[len("[en-group] "):]
            else:
                break
        if " | " in text:
            pl, en = text.split(" | ")
        else:
            pl = en = text
        label = {}
        for lang, t in (("pl", pl), ("en", en)):
            t = t.strip(" ")
            assert t, raw
            if t.startswith("␣"):
                t = " " + t[1:]
            assert "␣" not in t and "|" not in t, raw
            label[lang] = t
        node = new_natural(label, family, keep=keep, fixed=fixed or only is not None)
        if only is not None:
            node.only = only
            node.keep = True
        if group is not None:
            node.only = group
            node.transparent = True
            node.keep = node.fixed = True
            node.axes = []
        parent.children.append(node)
        if directive:
            name, *args = directive.split()
            if name == "homeopathy":
                node.fixed = True
                node.keep = True
                for label2, _ in GENERATORS[name]("pl", *args):
                    node.children.append(Node(label2, keep=True, fixed=True))
            else:
                add_generated(node, bilingual(name, args), family)
        stack.append((indent, node, family))
    roots = top.children
    for lang in LANGS:
        shape = SHAPE[lang]["roots"]
        assert len(roots) == len(shape), (lang, len(roots))
        for node, (label, count) in zip(roots, shape):
            node.label[lang] = label
            node.stem[lang] = label.strip()
            visible = len(node.pl_children()) if lang == "pl" else \
                len([c for c in node.children if c.only in (None, "en")])
            assert visible == count, (lang, label, visible, count)

    # an item that must stay keeps its ancestors too
    def mark_ancestors(node):
        below = False
        for c in node.children:
            below = mark_ancestors(c) or below
        if below:
            node.keep = True
        return node.keep
    for r in roots:
        mark_ancestors(r)
    return roots


# ---------------------------------------------------------------------------
# Filling the levels
# ---------------------------------------------------------------------------

def rebuild_generated(parent):
    """(Re)creates the generated children of parent from parent.used."""
    name = parent.axes[0]
    kids = []
    for idx in sorted(parent.used):
        node = Node(parent.label, parent.axes[1:], stem=parent.stem, generated=True)
        node.quals = parent.quals + [(name, idx)]
        node.family = parent.family
        kids.append(node)
    parent.children = kids


def capacity(parent):
    return len(AXES[parent.axes[0]]["values"])


def grow(parent, count=1):
    prefer = AXES[parent.axes[0]]["prefer"]
    for idx in prefer:
        if count == 0:
            break
        if idx not in parent.used:
            parent.used.append(idx)
            count -= 1
    assert count == 0
    rebuild_generated(parent)


def max_capacity(node):
    return max(len(AXES[a]["values"]) for a in node.axes
               if a != "dosing" or "potency" not in node.axes)


def next_axis(parent):
    """The list of qualifiers that would subdivide parent further than its
    own; potencies, the longest, are kept for the deepest levels."""
    # a dosing is given for a potency only
    axes = [a for a in parent.axes if a != "dosing" or "potency" not in parent.axes]
    best = max(axes, key=lambda a: (a != "potency", len(AXES[a]["values"])))
    if len(AXES[best]["values"]) <= capacity(parent):
        best = max(axes, key=lambda a: len(AXES[a]["values"]))
    return best


def switch_axis(parent):
    """Subdivides parent by a longer list of qualifiers instead; its children
    are still leaves when this is done."""
    assert all(not c.children for c in parent.children)
    best = next_axis(parent)
    count = len(parent.used)
    parent.axes = [best] + [a for a in parent.axes if a != best]
    parent.used = []
    grow(parent, count)


def subtree_size(node):
    return sum(1 for _ in node.walk())


# The two catalogues differ in shape in three places that the fixed level
# counts force: the English vaccines stand one level deeper, under a grouping
# item; that group lists VACCINES_EN_ONLY more vaccines than the 28 that the
# Polish level holds; and the Polish anatomy has POLISH_ONLY_EXTRA more items
# at level 7, under POLISH_ONLY_PARENTS items that are leaves in English.
# VACCINE_CHILDREN / VACCINE_PARENTS: items and items with children of the
# vaccine branch per depth (Polish depth, root 0).
VACCINE_CHILDREN = [1, 28, 25, 38, 69, 0, 0, 0, 0]
VACCINE_PARENTS = [1, 9, 14, 30, 0, 0, 0, 0]
POLISH_ONLY_DEPTH = 6
POLISH_ONLY_SPLIT = [5, 4]
VACCINES_EN_ONLY = 16


def fill_group(cur, want_children, want_parents, where, below=0):
    """Gives the items cur children so that want_children items with
    want_parents parents among cur result; below: how many deeper levels
    still need parents, so that items that can be subdivided that much
    further are chosen first."""
    natural = [n for n in cur if n.pl_children()]
    if len(natural) > want_parents:
        # too many items with children: the smallest optional subtrees go
        drop = sorted((n for n in natural if not n.keep), key=subtree_size)
        excess = len(natural) - want_parents
        assert len(drop) >= excess, (where, "cannot drop", excess)
        for n in drop[:excess]:
            n.children = []
    elif len(natural) < want_parents:
        cands = [n for n in cur if not n.children and n.can_expand()]
        k = want_parents - len(natural)
        assert len(cands) >= k, (where, "too few expandable items", len(cands), k)
        deep = [n for n in cands if len(n.axes) >= below]
        if len(deep) >= k:
            chosen = [deep[j] for j in spread(len(deep), k)]
        else:
            taken = {id(n) for n in deep}
            others = [n for n in cands if id(n) not in taken]
            chosen = deep + [others[j] for j in spread(len(others), k - len(deep))]
        # enough room for the children this level must hold: items with short
        # lists of qualifiers give way to items with long ones
        room = want_children - sum(len(n.pl_children()) for n in natural)
        taken = {id(n) for n in chosen}
        pool = deep if len(deep) > k else cands
        wide = sorted((n for n in pool if id(n) not in taken), key=lambda n: -max_capacity(n))
        chosen.sort(key=max_capacity)
        while sum(max_capacity(n) for n in chosen) < room and wide:
            w = wide.pop(0)
            if max_capacity(w) <= max_capacity(chosen[0]):
                break
            chosen[0] = w
            chosen.sort(key=max_capacity)
        for n in chosen:
            grow(n, min(2, capacity(n)))
    total = sum(len(n.pl_children()) for n in cur)
    if total > want_children:
        # shorten the longest optional lists, from their ends
        while total > want_children:
            best = None
            for n in cur:
                if len(n.children) > 1 and not n.children[-1].keep:
                    if best is None or len(n.children) > len(best.children):
                        best = n
            assert best is not None, (where, "cannot shorten", total, want_children)
            if best.used:
                best.used.remove(best.used[-1])
                rebuild_generated(best)
            else:
                best.children.pop()
            total -= 1
    elif total < want_children:
        growable = [n for n in cur if n.used and n.children and not n.fixed
                    and len(n.used) < capacity(n)]
        while total < want_children:
            if not growable:
                # subdivide by a longer list of qualifiers where an item has one
                wider = [n for n in cur if n.used and n.children and not n.fixed
                         and max_capacity(n) > capacity(n)]
                assert wider, (where, "nothing left to grow", total, want_children)
                # one item at a time, potencies last
                n = min(wider, key=lambda w: (next_axis(w) == "potency", -max_capacity(w)))
                switch_axis(n)
                growable = [n]
            n = min(growable, key=lambda g: len(g.children))
            grow(n, 1)
            total += 1
            if len(n.used) >= capacity(n):
                growable.remove(n)


def fill_levels(roots):
    levels = SHAPE["pl"]["levels"]
    parents = PARENTS["pl"]
    vaccines = roots[7]
    assert vaccines.label["pl"] == "SZCZEPIONKI"
    rest = [r for r in roots if r is not vaccines]
    vac = [vaccines]
    for i in range(len(levels) - 1):
        extra_kids = sum(POLISH_ONLY_SPLIT) if i + 1 == POLISH_ONLY_DEPTH else 0
        extra_parents = len(POLISH_ONLY_SPLIT) if i == POLISH_ONLY_DEPTH - 1 else 0
        if i > 0:
            fill_group(vac, VACCINE_CHILDREN[i + 1], VACCINE_PARENTS[i], ("vaccines", i))
        below = sum(1 for p in parents[i + 1:] if p)
        fill_group(rest, levels[i + 1] - VACCINE_CHILDREN[i + 1] - extra_kids,
                   parents[i] - VACCINE_PARENTS[i] - extra_parents, ("rest", i), below)
        vac = [c for n in vac for c in n.pl_children()]
        rest = [c for n in rest for c in n.pl_children()]
        if i + 1 == POLISH_ONLY_DEPTH - 1:
            # items of the Polish anatomy that are subdivided in Polish only
            anatomy = {id(n) for n in roots[2].walk()}
            cands = [n for n in rest if id(n) in anatomy and not n.children and n.can_expand()
                     and capacity(n) >= max(POLISH_ONLY_SPLIT)]
            assert len(cands) >= len(POLISH_ONLY_SPLIT)
            for j, count in zip(spread(len(cands), len(POLISH_ONLY_SPLIT)), POLISH_ONLY_SPLIT):
                n = cands[j]
                grow(n, count)
                n.fixed = True
                for c in n.children:
                    c.only = "pl"
                    c.fixed = c.keep = True
                    c.axes = []
    for n in vac + rest:
        assert not n.children, "children below the deepest level"


# ---------------------------------------------------------------------------
# Labels of the subdivisions
#
# A subdivision's label names its item and every qualifier on the way down,
# so that it keeps its meaning when it stands alone in a finding:
#   "Pierś lewa – część dolna, tkanka łączna, stan zapalny ostry, nasilenie minimalne"
#   "Cor a 9 D30 – reakcja krzyżowa, raz dziennie"
# A potency follows the name directly, as remedies are written.
# ---------------------------------------------------------------------------

LABEL_ROOM = MAX_LABEL - 1      # the trailing blank most labels get


def shorten_stem(stem, room):
    if len(stem) <= room:
        return stem
    # a parenthesis is an explanation; drop it first
    while "(" in stem and ")" in stem and len(stem) > room:
        a = stem.rindex("(")
        b = stem.find(")", a)
        if b < 0:
            break
        stem = (stem[:a].rstrip() + " " + stem[b + 1:].lstrip()).strip()
    if len(stem) <= room:
        return stem
    cut = stem[:room - 1].rsplit(" ", 1)[0].rstrip(" ,–-")
    return cut + "…"


# Abbreviations a practitioner writes, used only where a label would be too long.
STEM_ABBREVIATIONS = [("Musculus ", "M. "), ("Musculi ", "Mm. "), ("Arteria ", "A. "),
                      ("Vena ", "V. "), ("Nervus ", "N. "), ("Ligamentum ", "Lig. ")]
QUALIFIER_ABBREVIATIONS = [
    ("przekaz międzypokoleniowy", "przekaz międzypokol."),
    ("intergenerational transmission", "intergenerational"),
    ("matrix extracellularis", "matrix extracell."), ("nasilenie ", "nasil. "),
    ("macierz zewnątrzkomórkowa", "macierz zewnątrzkom.")]


def label_tail(node, lang):
    """The qualifiers of a subdivision as they follow its item's name."""
    li = 0 if lang == "pl" else 1
    stem = node.stem[lang]
    potency = ""
    words = []
    order = FAMILIES[node.family]
    for name, idx in sorted(node.quals, key=lambda q: order.index(q[0])):
        value = AXES[name]["values"][idx][li]
        if AXES[name]["join"] == "space":
            potency = " " + value
        else:
            words.append(value)
    sep = ", " if " – " in stem else " – "
    return potency + (sep + ", ".join(words) if words else "")


def drop_explanations(stem):
    """The name without its parentheses."""
    while "(" in stem and ")" in stem[stem.rindex("("):]:
        a = stem.rindex("(")
        b = stem.index(")", a)
        stem = (stem[:a].rstrip() + " " + stem[b + 1:].lstrip()).strip()
    return stem


def compose(node, lang, reserve=0):
    """A subdivision's label.  reserve: the longest tail among its siblings,
    so that siblings shorten their common name alike."""
    stem = node.stem[lang]
    tail = label_tail(node, lang)
    room = LABEL_ROOM - max(len(tail), reserve)
    if len(stem) > room:
        stem = drop_explanations(stem)
    for long, short in STEM_ABBREVIATIONS:
        if len(stem) > room:
            stem = stem.replace(long, short)
    for long, short in QUALIFIER_ABBREVIATIONS:
        if len(stem) + len(tail) > LABEL_ROOM:
            tail = tail.replace(long, short)
    return shorten_stem(stem, LABEL_ROOM - len(tail)) + tail


class Item:
    """One catalogue's item, as it is written out."""
    __slots__ = ("label", "children")

    def __init__(self, label):
        self.label = label
        self.children = []

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


def project(roots, lang):
    def kids(node):
        out = []
        for c in node.children:
            if c.transparent and c.only != lang:
                out.extend(kids(c))
            elif c.only in (None, lang):
                out.append(c)
        return out

    def rec(node, reserve=0):
        item = Item(compose(node, lang, reserve) if node.generated else node.label[lang])
        children = kids(node)
        longest = max((len(label_tail(c, lang)) for c in children if c.generated), default=0)
        item.children = [rec(c, longest) for c in children]
        return item
    return [rec(r) for r in roots]


def level_stats(roots):
    counts, parents = [], []
    cur = list(roots)
    while cur:
        counts.append(len(cur))
        parents.append(sum(1 for n in cur if n.children))
        cur = [c for n in cur for c in n.children]
    return counts, parents


def build():
    roots = parse_outline()
    fill_levels(roots)
    return {lang: project(roots, lang) for lang in LANGS}


# ---------------------------------------------------------------------------
# Finishing: trailing blanks
#
# Almost every label is stored with a trailing blank, as the catalogues have
# always been kept.  Labels without one: the roots that never had it and the
# first items of the Latin anatomy of each catalogue, in stored order (the
# Latin catalogue is the same in both languages, so both get the same share).
# ---------------------------------------------------------------------------

def finish_blanks(trees):
    """trees: {lang: roots}; adds trailing blanks in place."""
    root_blank = sum(1 for lang in trees for r in trees[lang] if r.label.endswith(" "))
    non_roots = [n for lang in ("pl", "en") for r in trees[lang] for n in r.walk()
                 if n is not r]
    keep_plain = LABELS_ENDING_BLANK - root_blank
    plain_needed = len(non_roots) - keep_plain
    plain = []
    for k, lang in enumerate(("pl", "en")):
        latin = trees[lang][1]
        assert latin.label == "ANATOMIA LATIN"
        items = [n for n in latin.walk() if n is not latin]
        share = (plain_needed + 1 - k) // 2
        assert share <= len(items), (share, len(items))
        plain.extend(items[:share])
    assert len(plain) == plain_needed
    plain_ids = {id(n) for n in plain}
    for n in non_roots:
        assert not n.label.endswith(" ")
        if id(n) not in plain_ids:
            n.label += " "


# ---------------------------------------------------------------------------
# Checks
# ---------------------------------------------------------------------------

CASE_PAIRS = {
    "pl": [("Pyłek ", "pyłek "), ("ALFA ", "Alfa ")],
    "en": [("Pollen ", "pollen "), ("ALPHA ", "Alpha ")],
}
UNIQUE_PHRASE = "zearal"        # one label in each catalogue
COMMON_PHRASE = "arnica montana"  # many labels in each catalogue


def like(text, phrase):
    """SQLite LIKE '%phrase%': case folded for ASCII letters only."""
    def fold(s):
        return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in s)
    return fold(phrase) in fold(text)


def paths(roots):
    """(path of labels, node) for every item, depth first."""
    def rec(node, path):
        yield path + [node.label], node
        for c in node.children:
            yield from rec(c, path + [node.label])
    for r in roots:
        yield from rec(r, [])


def check(trees):
    info = {}
    all_labels = []
    for lang, roots in trees.items():
        shape = SHAPE[lang]
        assert [(r.label, len(r.children)) for r in roots] == shape["roots"], lang
        counts, parents = level_stats(roots)
        assert counts == shape["levels"], (lang, counts)
        items = list(paths(roots))
        assert len(items) == sum(shape["levels"])
        leaves = sum(1 for _, n in items if not n.children)
        assert leaves == shape["leaves"], (lang, leaves)
        sizes = sorted(((len(n.children), p) for p, n in items if n.children),
                       key=lambda t: -t[0])
        assert sizes[0][0] == LARGEST_LEVEL and sizes[1][0] < LARGEST_LEVEL, sizes[:2]
        for p, n in items:
            label = n.label
            assert isinstance(label, str) and 0 < len(label) <= MAX_LABEL, (lang, label)
            assert label.strip(), (lang, p)
            assert not any(ord(c) < 32 for c in label), (lang, label)
            words = label.split()
            assert not (len(words) == 2 and words[0] in ("Item", "Pozycja", "Element")
                        and words[1].isdigit()), label
            kids = [c.label for c in n.children]
            assert len(set(kids)) == len(kids), (lang, p, "repeated label")
            folded = {}
            for k in kids:
                folded.setdefault(k.casefold(), []).append(k)
            for group in folded.values():
                if len(group) > 1:
                    assert tuple(group) in CASE_PAIRS[lang], (lang, p, group)
        for a, b in CASE_PAIRS[lang]:
            assert any(a in [c.label for c in n.children] and b in [c.label for c in n.children]
                       for _, n in items), (lang, a, b)
        unique = [p for p, n in items if like(n.label, UNIQUE_PHRASE)]
        assert len(unique) == 1, (lang, unique)
        common = [p for p, n in items if like(n.label, COMMON_PHRASE)]
        assert len(common) > 10, (lang, len(common))
        info[lang] = {
            "levels": counts, "parents": parents, "leaves": leaves,
            "largest": (sizes[0][0], sizes[0][1]), "second": sizes[1][0],
            "unique": unique[0], "common": len(common),
            "blank_first": [p for p, n in items if n.label[:1].isspace()],
        }
        all_labels.extend(n.label for _, n in items)
    # Polish letters, and a level where "Ź" meets "Z" and "z"
    pl_items = list(paths(trees["pl"]))
    assert any(ch in label for label in all_labels for ch in "ąćęłńóśźż")
    z_levels = [p[:-1] + [None] for p, n in pl_items
                if {"Ź", "Z", "z"} <= {c.label[:1] for c in n.children}]
    assert z_levels, "no level with Ź, Z and z"
    zparent = [n for p, n in pl_items if {"Ź", "Z", "z"} <= {c.label[:1] for c in n.children}][0]
    info["pl"]["z_level"] = ([p for p, n in pl_items if n is zparent][0],
                             [c.label for c in zparent.children if c.label[:1] in "ŹZz"])
    # byte order and LIKE folding really differ from a reader's order here
    zl = info["pl"]["z_level"][1]
    assert sorted(zl) != sorted(zl, key=str.casefold)
    ending = sum(1 for s in all_labels if s[-1:].isspace())
    beginning = sum(1 for s in all_labels if s[:1].isspace())
    assert ending == LABELS_ENDING_BLANK, ending
    assert beginning == LABELS_BEGINNING_BLANK, beginning
    info["ending"], info["beginning"], info["labels"] = ending, beginning, len(all_labels)
    return info


# ---------------------------------------------------------------------------
# Quality of the catalogue as a practitioner reads it
#
# These checks read the written document, so that they can be run on the
# stored data as well (--check).  Each returns the problems it finds.
# ---------------------------------------------------------------------------

DEEP_DEPTH = 4                  # level 5 and deeper, the root being level 1
DEEP_REPEATS_SHARE = 0.01       # of the deep labels of one catalogue
# English grouping item, and the Polish anatomy items subdivided in Polish only
BRANCH_DIFFERENCES_ALLOWED = 1 + len(POLISH_ONLY_SPLIT)
POTENCY_TOKEN = re.compile(r"(?<![\w/-])(?:D|C|LM)\d+(?![\w/-])")
# names that contain such a token without being a potency
NOT_A_POTENCY = re.compile(r"\b(?:Kręg|Witamina|Vitamin) [CD]\d+\b|\b[CD]\d+ vertebra\b")
LANG_OF_TABLE = {SHAPE[lang]["table"]: lang for lang in LANGS}


def doc_roots(doc, table):
    return [r for entry in doc[table] for r in entry["tree"]]


def potencies(label):
    return sorted(POTENCY_TOKEN.findall(NOT_A_POTENCY.sub("", label)))


def repeated_siblings(doc):
    problems = []
    for table in doc:
        def rec(node, path):
            labels = [c["label"] for c in node["children"]]
            if len(set(labels)) != len(labels):
                twice = sorted({x for x in labels if labels.count(x) > 1})
                problems.append(f"{table}: {' / '.join(path)}: repeated children {twice[:3]}")
            for c in node["children"]:
                rec(c, path + [c["label"].strip()])
        for r in doc_roots(doc, table):
            rec(r, [r["label"].strip()])
    return problems


def deep_repeats(doc):
    """Deep labels that occur again within their root: (table, repeats, deep labels)."""
    out = []
    for table in doc:
        repeats = deep = 0
        for r in doc_roots(doc, table):
            seen = {}

            def rec(node, depth):
                if depth >= DEEP_DEPTH:
                    seen[node["label"]] = seen.get(node["label"], 0) + 1
                for c in node["children"]:
                    rec(c, depth + 1)
            rec(r, 0)
            deep += sum(seen.values())
            repeats += sum(n - 1 for n in seen.values())
        out.append((table, repeats, deep))
    return out


def misplaced_potencies(doc):
    """Labels outside the potency families that bring a potency of their own."""
    problems = []
    for table in doc:
        allowed = POTENCY_ROOTS[LANG_OF_TABLE[table]]
        for r in doc_roots(doc, table):
            if r["label"] in allowed:
                continue

            def rec(node, parent):
                if set(potencies(node["label"])) - set(potencies(parent)):
                    problems.append(f"{table}: {node['label']!r}")
                for c in node["children"]:
                    rec(c, node["label"])
            rec(r, "")
    return problems


def branch_differences(doc):
    """Polish and English items in the same place with different numbers of
    children.  An English item with a single child that holds at least the
    Polish item's children is a grouping item: the Polish children are
    compared with its children."""
    out = []
    pl = doc_roots(doc, SHAPE["pl"]["table"])
    en = doc_roots(doc, SHAPE["en"]["table"])

    def pair(p, e, path):
        pk, ek = p["children"], e["children"]
        if len(ek) == 1 and len(pk) > 1 and len(ek[0]["children"]) >= len(pk):
            path = path + [ek[0]["label"].strip()]
            ek = ek[0]["children"]
        if len(pk) != len(ek):
            out.append(f"{' / '.join(path)}: {len(pk)} Polish, {len(ek)} English")
        for a, b in zip(pk, ek):
            if potencies(a["label"]) != potencies(b["label"]):
                out.append(f"{a['label']!r} and {b['label']!r} differ in potency")
            pair(a, b, path + [b["label"].strip()])
    if len(pl) != len(en):
        return [f"{len(pl)} Polish roots, {len(en)} English"]
    for a, b in zip(pl, en):
        pair(a, b, [b["label"].strip()])
    return out


def quality(doc):
    problems = [f"repeated among siblings: {p}" for p in repeated_siblings(doc)]
    for table, repeats, deep in deep_repeats(doc):
        if repeats > DEEP_REPEATS_SHARE * deep:
            problems.append(f"{table}: {repeats} of {deep} labels of level 5 or deeper "
                            f"repeat within their root")
    problems += [f"potency outside remedies, supplements, toxins, microbes and allergens: {p}"
                 for p in misplaced_potencies(doc)]
    diffs = branch_differences(doc)
    if len(diffs) > BRANCH_DIFFERENCES_ALLOWED:
        problems += [f"Polish and English branch differently: {d}" for d in diffs]
    return problems, diffs


def items_of(doc, table):
    def rec(node):
        if isinstance(node, str):
            return Item(node)
        item = Item(node["label"])
        item.children = [rec(c) for c in node.get("children", [])]
        return item
    return [rec(r) for r in doc_roots(doc, table)]


def check_stored(path):
    """Checks stored seed data: its shape and its quality.  Returns the exit code."""
    with open(path, encoding="ascii") as f:
        doc = decode(f.read())
    failed = False
    try:
        check({lang: items_of(doc, SHAPE[lang]["table"]) for lang in LANGS})
    except AssertionError as e:
        print(f"shape: {e!r}")
        failed = True
    problems, diffs = quality(doc)
    for p in problems[:40]:
        print(p)
    if len(problems) > 40:
        print(f"... and {len(problems) - 40} more")
    for table, repeats, deep in deep_repeats(doc):
        print(f"{table}: {repeats} repeated of {deep} labels of level 5 or deeper")
    print(f"branch differences between the catalogues: {len(diffs)}")
    for d in diffs[:5]:
        print(f"  {d}")
    failed = failed or bool(problems)
    print("FAILED" if failed else "OK")
    return 1 if failed else 0


# ---------------------------------------------------------------------------
# Default preparations: the Zavrin line, in the order the practice uses them
# ---------------------------------------------------------------------------

PREPARATY = [
    "Zavrin Magnez B6",
    "Zavrin Omega-3 Forte",
    "Zavrin Witamina D3 2000 j.m.",
    "Zavrin Witamina C 1000",
    "Zavrin Cynk + Selen",
    "Zavrin Żelazo Organiczne",
    "Zavrin Kompleks B",
    "Zavrin Witamina K2 MK-7",
    "Zavrin Koenzym Q10",
    "Zavrin Probiotyk Intest",
    "Zavrin Detox Wątroba",
    "Zavrin Ostropest Plus",
    "Zavrin Kurkumina 95%",
    "Zavrin Kolagen Morski",
    "Zavrin Jod Naturalny",
    "Zavrin Wapń z Witaminą D",
    "Zavrin Potas Cytrynian",
    "Zavrin Chrom Pikolinian",
    "Zavrin Selen Organiczny",
    "Zavrin Kwas Foliowy Aktywny",
    "Zavrin Witamina B12 Metylokobalamina",
    "Zavrin Ashwagandha KSM",
    "Zavrin Melisa Spokój",
    "Zavrin Sen Melatonina",
    "Zavrin Immuno Jeżówka",
    "Zavrin Czarny Bez Syrop",
    "Zavrin Tran Norweski",
    "Zavrin Lecytyna Słonecznikowa",
    "Zavrin Glukozamina Chondroityna MSM",
    "Zavrin Stawy Complex",
    "Zavrin Skrzyp Polny",
    "Zavrin Włosy Skóra Paznokcie",
    "Zavrin Luteina Oczy",
    "Zavrin Kardio Głóg",
    "Zavrin Miłorząb Memo",
    "Zavrin Żeń-szeń Energia",
    "Zavrin Spirulina",
    "Zavrin Chlorella",
    "Zavrin Błonnik Babka Płesznik",
    "Zavrin Enzymy Trawienne",
    "Zavrin Laktaza",
    "Zavrin Krzem Organiczny",
    "Zavrin Witamina E Naturalna",
    "Zavrin Beta-Karoten",
    "Zavrin Multiwitamina Kobieta",
    "Zavrin Multiwitamina Mężczyzna",
    "Zavrin Junior Multi",
    "Zavrin Prenatal",
    "Zavrin Żurawina Uro",
    "Zavrin Palma Sabałowa Prosta",
    "Zavrin NAC 600",
    "Zavrin Glutation Zredukowany",
    "Zavrin Kwas Alfa-Liponowy",
    "Zavrin Resweratrol",
    "Zavrin Kwercetyna",
    "Zavrin Berberyna",
    "Zavrin L-Karnityna",
    "Zavrin L-Arginina",
    "Zavrin L-Glutamina",
    "Zavrin Tauryna",
    "Zavrin Elektrolity",
    "Zavrin Magnez Cytrynian",
    "Zavrin Olej z Czarnuszki",
    "Zavrin Propolis Krople",
    "Zavrin Aloes Sok",
    "Zavrin Zasadowy Balans",
]


def check_preparaty(names):
    assert len(names) == 66, len(names)
    assert len(set(names)) == 66
    assert sorted(names) != names
    assert all(n == n.strip() and n and "\n" not in n for n in names)


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

def to_json(node):
    return {"label": node.label, "children": [to_json(c) for c in node.children]}


def document(trees):
    doc = {}
    for lang in ("pl", "en"):
        shape = SHAPE[lang]
        doc[shape["table"]] = [{"file_name": shape["file_name"],
                                "tree": [to_json(r) for r in trees[lang]]}]
    return doc


def encode(doc):
    raw = json.dumps(doc, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    packed = gzip.compress(raw, compresslevel=9, mtime=0)
    text = base64.b64encode(packed).decode("ascii")
    lines = [text[i:i + 76] for i in range(0, len(text), 76)]
    return raw, packed, text, "\n".join(lines) + "\n"


def decode(stored):
    return json.loads(gzip.decompress(base64.b64decode("".join(stored.split()))).decode("utf-8"))


def cpp_literal(text):
    return 'QStringLiteral("' + text.replace("\\", "\\\\").replace('"', '\\"') + '"),'


def main(argv):
    if "--check" in argv:
        return check_stored(argv[argv.index("--check") + 1])
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "db", "seed")
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    out = os.path.normpath(out)

    trees = build()
    finish_blanks(trees)
    info = check(trees)
    check_preparaty(PREPARATY)

    doc = document(trees)
    problems, diffs = quality(doc)
    assert not problems, problems[:10]
    raw, packed, text, stored = encode(doc)
    assert decode(stored) == doc
    assert list(decode(stored)) == ["lista_badan_polski", "lista_badan_english"]
    # the same input always gives the same bytes
    assert encode(document(trees))[3] == stored

    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "badania.json.gz.b64"), "w", encoding="ascii", newline="\n") as f:
        f.write(stored)
    with open(os.path.join(out, "default_preparaty.inc"), "w", encoding="utf-8",
              newline="\n") as f:
        f.write("// Written by tools/gen_catalogue.py from its PREPARATY list; do not edit.\n")
        f.write("\n".join(cpp_literal(n) for n in PREPARATY) + "\n")

    for lang in ("pl", "en"):
        i = info[lang]
        print(f"{SHAPE[lang]['table']}:")
        print(f"  items per level  {i['levels']}  (total {sum(i['levels'])})")
        print(f"  with children    {i['parents']}")
        print(f"  leaves           {i['leaves']}")
        print(f"  largest level    {i['largest'][0]} under {i['largest'][1]!r}"
              f" (next {i['second']})")
        print(f"  '{UNIQUE_PHRASE}' matches  {i['unique']!r}")
        print(f"  '{COMMON_PHRASE}' matches  {i['common']} labels")
        for p in i["blank_first"]:
            print(f"  begins with a blank: {p!r}")
    print(f"Z level: {info['pl']['z_level'][0]!r}: {info['pl']['z_level'][1]!r}")
    print(f"labels {info['labels']}, ending with a blank {info['ending']},"
          f" beginning with one {info['beginning']}")
    print(f"JSON {len(raw)} bytes, gzip {len(packed)} bytes, base64 {len(text)} characters"
          f" ({stored.count(chr(10))} lines)")
    print(f"preparations {len(PREPARATY)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
