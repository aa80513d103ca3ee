// What the game's canvas shows at places of its 1280 x 720 frame (y downwards), read from a
// screenshot, and the places where the title screen can be recognised with the colour the
// desktop window shows there. Each is inside a flat area of one
// picture, away from text and the promotion banners, so any correct drawing gives that colour;
// the plaque is the background seen through a half-transparent picture.
export const titlePlaces = [
    { what: 'the moon', x: 1060, y: 120, colour: [247, 242, 220] },
    { what: 'a lit window of the lodge', x: 918, y: 475, colour: [242, 194, 106] },
    { what: 'the lodge wall', x: 875, y: 520, colour: [74, 43, 23] },
    { what: 'the mountains', x: 300, y: 470, colour: [34, 48, 79] },
    { what: 'the snow', x: 425, y: 640, colour: [232, 238, 246] },
    { what: 'the Play button', x: 530, y: 375, colour: [107, 62, 34] },
    { what: 'the mountains through the plaque', x: 460, y: 450, colour: [29, 31, 42] },
];


// Reads the places out of RGBA pixels `width` x `height` on which the game's frame is
// letterboxed, as the game does it: scaled to fit and centred.
function samplePlaces(places, rgba, width, height) {
    const scale = Math.min(width / 1280, height / 720);
    const left = (width - 1280 * scale) / 2;
    const top = (height - 720 * scale) / 2;
    return places.map((place) => {
        const x = Math.floor(left + (place.x + 0.5) * scale);
        const y = Math.floor(top + (place.y + 0.5) * scale);
        const at = (y * width + x) * 4;
        return [rgba[at], rgba[at + 1], rgba[at + 2]];
    });
}

// Whether `colour` is the place's. Each channel may stray by 4: the browser and the desktop round
// blending differently. (Self-contained: the load-time probe runs it inside the page.)
export function placeMatches(place, colour) {
    return place.colour.every((channel, index) => Math.abs(channel - colour[index]) <= 4);
}

// The colours a screenshot of the page's canvas shows at `places`; Chromium itself decodes it.
async function screenColours(page, places) {
    const png = (await page.locator('canvas').first().screenshot()).toString('base64');
    return page.evaluate(
        async ({ png, places, sampler }) => {
            const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
            const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
            const surface = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
            surface.drawImage(bitmap, 0, 0);
            const { data } = surface.getImageData(0, 0, bitmap.width, bitmap.height);
            const sample = new Function(`return (${sampler})`)();
            return sample(places, data, bitmap.width, bitmap.height);
        },
        { png, places, sampler: samplePlaces.toString() },
    );
}

// The places of `places` the canvas does not show in their colour, described; empty when all do.
export async function mismatches(page, places) {
    const colours = await screenColours(page, places);
    return places
        .map((place, index) => ({ place, colour: colours[index] }))
        .filter(({ place, colour }) => !placeMatches(place, colour))
        .map(({ place, colour }) => `${place.what} at ${place.x},${place.y} is ${colour}, not ${place.colour}`);
}
