// Derives land.txt from the Natural Earth 1:110m land polygons (public domain), as packaged in the
// npm package world-atlas 2.0.2 (land-110m.json, TopoJSON) and read with topojson-client 3.1.0:
//
//   npm install world-atlas@2.0.2 topojson-client@3.1.0
//   node land_from_world_atlas.js node_modules/world-atlas/land-110m.json > land.txt
//
// Every ring is written as "ring N" and N lines "longitude latitude", rounded to 0.1 degree and
// thinned (a point closer than 0.3 degree to the last kept one is dropped). Holes are rings too;
// the generator fills with the even-odd rule.
const fs = require('fs');
const topojson = require('topojson-client');

const topology = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const land = topojson.feature(topology, topology.objects.land);
const out = ['# Land of the world: Natural Earth 1:110m land (public domain), from world-atlas 2.0.2.',
             '# Longitude and latitude in degrees, one ring per "ring N" block. Made by land_from_world_atlas.js.'];
let rings = 0, points = 0;
for (const feature of land.features) {
  const g = feature.geometry;
  const polygons = g.type === 'Polygon' ? [g.coordinates] : g.coordinates;
  for (const polygon of polygons) {
    for (const ring of polygon) {
      const kept = [];
      for (const [lon, lat] of ring) {
        const p = [Math.round(lon * 10) / 10, Math.round(lat * 10) / 10];
        const last = kept[kept.length - 1];
        if (last && Math.hypot(p[0] - last[0], p[1] - last[1]) < 0.3) continue;
        kept.push(p);
      }
      if (kept.length < 3) continue;
      out.push('ring ' + kept.length);
      for (const [lon, lat] of kept) out.push(lon.toFixed(1) + ' ' + lat.toFixed(1));
      rings++;
      points += kept.length;
    }
  }
}
process.stdout.write(out.join('\n') + '\n');
process.stderr.write(rings + ' rings, ' + points + ' points\n');
